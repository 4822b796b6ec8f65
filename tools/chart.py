#!/usr/bin/python3
"""Draws kwsel_bench's JSON output as an SVG bar chart: ns per call of every technique, one panel
per named workload (whole scans), then one per single key (matchers alone).

usage: tools/chart.py SUITE.json OUT.svg

It also prints the figures as a Markdown table (techniques by workload and key) on standard output.

SUITE.json is what kwsel_bench writes with --benchmark_out=SUITE.json --benchmark_out_format=json.
The bar is the median over the repetitions (Google Benchmark's median aggregate, or the median of
the single runs when the file holds no aggregates). Needs Debian's python3-matplotlib.
"""
import json
import statistics
import sys

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# The baseline, kwsel's forms, then the peers: the order of the bars.
KWSEL_FORMS = ["kwsel", "kwsel_fn", "kwsel_n_fn", "kwsel_a_fn"]
PEERS = ["gperf", "unordered_map", "binary_search", "switch", "flat_hash_map", "re2c",
         "re2c_prefix"]
ORDER = ["_tcscmp"] + KWSEL_FORMS + PEERS


def colour(technique):
    if technique == "_tcscmp":
        return "#7f7f7f"
    return "#1f77b4" if technique in KWSEL_FORMS else "#ff7f0e"


def medians(report):
    """{(kind, case): {technique: ns}} from the benchmarks' names kind/technique/case."""
    aggregated, runs = {}, {}
    for b in report["benchmarks"]:
        kind, technique, case = b["run_name"].split("/")[:3]
        ns = b["real_time"] * SCALE[b["time_unit"]]
        if b["run_type"] == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregated.setdefault((kind, case), {})[technique] = ns
        else:
            runs.setdefault((kind, case), {}).setdefault(technique, []).append(ns)
    if aggregated:
        return aggregated
    return {k: {t: statistics.median(v) for t, v in ts.items()} for k, ts in runs.items()}


def repetitions(report):
    counts = [b.get("repetitions", 1) for b in report["benchmarks"]]
    return max(counts) if counts else 0


def print_table(data, panels):
    techniques = [t for t in ORDER if any(t in data[p] for p in panels)]
    heads = [case if kind == "scan" else "%s key" % case for kind, case in panels]
    print("| ns per call | " + " | ".join(heads) + " |")
    print("|---|" + "---:|" * len(panels))
    for t in techniques:
        cells = ["%.1f" % data[p][t] if t in data[p] else "" for p in panels]
        print("| `%s` | " % t + " | ".join(cells) + " |")


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__.strip().split("\n\n")[1])
    with open(argv[1]) as f:
        report = json.load(f)
    data = medians(report)
    # Panels in the order kwsel_bench ran them: its workloads first, then its keys.
    panels = []
    for b in report["benchmarks"]:
        kind, _, case = b["run_name"].split("/")[:3]
        if (kind, case) not in panels:
            panels.append((kind, case))
    panels.sort(key=lambda p: p[0] != "scan")
    if not panels:
        sys.exit("%s holds no benchmarks" % argv[1])

    print_table(data, panels)

    plt.rcParams["svg.hashsalt"] = "kwsel"  # the same input gives the same file
    plt.rcParams["svg.fonttype"] = "none"  # text stays text: smaller, and searchable
    columns = 2
    rows = (len(panels) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(11, 2.6 * rows), squeeze=False)
    for ax, (kind, case) in zip(axes.flat, panels):
        values = data[(kind, case)]
        techniques = [t for t in ORDER if t in values] + sorted(t for t in values if t not in ORDER)
        ns = [values[t] for t in techniques]
        y = range(len(techniques))
        ax.barh(y, ns, color=[colour(t) for t in techniques])
        ax.set_yticks(list(y), techniques, fontsize=8)
        ax.invert_yaxis()
        ax.set_title(("scan of %s" if kind == "scan" else "matcher alone, %s key") % case,
                     fontsize=9)
        ax.tick_params(axis="x", labelsize=7)
        for yi, v in zip(y, ns):
            ax.text(v, yi, " %.1f" % v, va="center", fontsize=7)
        ax.set_xlim(0, max(ns) * 1.18)
    for ax in list(axes.flat)[len(panels):]:
        ax.set_visible(False)
    context = report.get("context", {})
    fig.suptitle("kwsel_bench: ns per call, median of %s repetitions (lower is better); %s CPUs"
                 " at %s MHz" % (repetitions(report), context.get("num_cpus", "?"),
                                 context.get("mhz_per_cpu", "?")), fontsize=10)
    fig.tight_layout()
    fig.savefig(argv[2], format="svg", metadata={"Date": None})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
