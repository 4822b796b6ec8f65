"""kwsel_bench's figures as the results command and the chart read them: from the program's JSON
(its own output, or the merged rounds of rounds.py) the medians and quartiles per panel, the
panels and techniques in the program's order, the instructions per call of a table in the format
of suite/gate/instructions.txt, and the Markdown tables of techniques by panel. The standard
library alone.
"""
import statistics

import rounds


def techniques_of(report):
    """The techniques in the order kwsel_bench lists them (its --list_techniques, which it also
    writes into the file's context as "techniques"), or in the order the file holds them."""
    listed = [name for name, _ in rounds.listed_in(report)]
    if listed:
        return listed
    order = []
    for b in sorted(report["benchmarks"], key=lambda b: b.get("family_index", 0)):
        technique = b["run_name"].split("/")[1]
        if technique not in order:
            order.append(technique)
    return order


def figures(report):
    """{(kind, case): {technique: {"median", "q1", "q3" (ns; the quartiles None if unknown)}}}
    from the benchmarks' names kind/technique/case."""
    aggregated, runs = {}, {}
    for b in report["benchmarks"]:
        kind, technique, case = b["run_name"].split("/")[:3]
        ns = rounds.ns(b)
        if b["run_type"] == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregated.setdefault((kind, case), {})[technique] = ns
        else:
            runs.setdefault((kind, case), {}).setdefault(technique, []).append(ns)
    result = {}
    for panel in set(aggregated) | set(runs):
        for technique in set(aggregated.get(panel, {})) | set(runs.get(panel, {})):
            times = runs.get(panel, {}).get(technique)
            median = aggregated.get(panel, {}).get(technique)
            if median is None:
                median = statistics.median(times)
            result.setdefault(panel, {})[technique] = {
                "median": median,
                "q1": rounds.quartiles(times)[0] if times and len(times) > 1 else None,
                "q3": rounds.quartiles(times)[2] if times and len(times) > 1 else None,
            }
    return result


def panels_of(report):
    """The panels in the order kwsel_bench registers them (its workloads, then its keys), even
    when it ran them interleaved."""
    first = {}
    for position, b in enumerate(report["benchmarks"]):
        kind, _, case = b["run_name"].split("/")[:3]
        order = b.get("family_index", position)
        first[(kind, case)] = min(order, first.get((kind, case), order))
    return sorted(first, key=lambda p: (p[0] != "scan", first[p]))


def read_instructions(path):
    """{(kind, case): {technique: instructions per call}} of kwsel_bench's figures in a table
    in the format of suite/gate/instructions.txt."""
    result = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, total = line.split()[:2]
                program, kind, technique, case = (name.split("/") + [""])[:4]
                if program == "kwsel_bench":
                    result.setdefault((kind, case), {})[technique] = float(total)
    return result


def head(panel):
    kind, case = panel
    return case if kind == "scan" else "%s key" % case


def markdown_table(title, panels, cell, order):
    """A Markdown table, techniques by panel in `order`; cell(panel, technique) is the text or
    None."""
    techniques = [t for t in order if any(cell(p, t) is not None for p in panels)]
    lines = ["| %s | " % title + " | ".join(head(p) for p in panels) + " |",
             "|---|" + "---:|" * len(panels)]
    for t in techniques:
        cells = [cell(p, t) or "" for p in panels]
        lines.append("| `%s` | " % t + " | ".join(cells) + " |")
    return "\n".join(lines)


def ns_table(data, panels, order):
    return markdown_table(
        "ns per call", panels,
        lambda p, t: "%.1f" % data[p][t]["median"] if t in data.get(p, {}) else None, order)
