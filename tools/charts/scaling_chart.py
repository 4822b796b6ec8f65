#!/usr/bin/python3
"""Draws kwsel_scaling's JSON output as a log-log chart: ns per match against the keyword count,
one line per technique, and prints the table and each technique's slope.

usage: tools/charts/scaling_chart.py [--run KWSEL_SCALING] SCALING.json OUT.png|OUT.svg [--docs]

--run KWSEL_SCALING first runs the program, pinned to the last CPU this process may use, with 5
repetitions, writing SCALING.json. --docs also writes the chart to docs/scaling.svg.

ns per match is the median time of one pass over a set's stream (Google Benchmark's median
aggregate, or the median of the single runs when the file holds no aggregates) divided by the
stream's length (the counter "keys"). The slope is the least-squares slope of log(ns per match)
against log(keyword count) over the generated sets: 0 means flat, 1 linear in the count. A user's
set (KWSEL_USER_KEYWORDS) is drawn as an open marker at its keyword count and left out of the
slopes. Needs matplotlib (Debian's python3-matplotlib); without it the script says so in one
line and ends with status 3.
"""
import json
import math
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import needs  # noqa: E402

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")


def run(program, json_path):
    cpu = max(os.sched_getaffinity(0))
    subprocess.run(["taskset", "-c", str(cpu), program, "--benchmark_repetitions=5",
                    "--benchmark_out=" + json_path, "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL)


def ns_per_match(report):
    """({technique: {set: ns}}, {set: keyword count}, [techniques in the program's order])."""
    aggregated, runs, keywords, order = {}, {}, {}, []
    for b in report["benchmarks"]:
        kind, technique, set_name = b["run_name"].split("/")[:3]
        # The other aggregates (mean, stddev, cv) spread the counters too: skip them.
        if kind != "scaling" or b["run_type"] == "aggregate" and b.get(
                "aggregate_name") != "median":
            continue
        if technique not in order:
            order.append(technique)
        keywords[set_name] = int(b["keywords"])
        ns = b["real_time"] * SCALE[b["time_unit"]] / b["keys"]
        if b["run_type"] == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregated.setdefault(technique, {})[set_name] = ns
        else:
            runs.setdefault(technique, {}).setdefault(set_name, []).append(ns)
    if not aggregated:
        aggregated = {t: {s: statistics.median(v) for s, v in sets.items()}
                      for t, sets in runs.items()}
    # kwsel_scaling's --list_techniques, which it writes into the file's context too.
    listed = report.get("context", {}).get("techniques")
    if listed:
        names = [entry.split(":")[0] for entry in listed.split(",")]
        order = [t for t in names if t in order] + [t for t in order if t not in names]
    return aggregated, keywords, order


def slope(points):
    """Least-squares slope of log(y) against log(x); None with fewer than two counts."""
    xs = [math.log(x) for x, _ in points]
    ys = [math.log(y) for _, y in points]
    if len(set(xs)) < 2:
        return None
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    return (sum((x - mx) * (y - my) for x, y in zip(xs, ys))
            / sum((x - mx) ** 2 for x in xs))


def repetitions(report):
    counts = [b.get("repetitions", 1) for b in report["benchmarks"]]
    return max(counts) if counts else 0


def main(argv):
    needs.usage(__doc__, argv)
    args = argv[1:]
    program = None
    if len(args) >= 2 and args[0] == "--run":
        program, args = args[1], args[2:]
    docs = "--docs" in args
    args = [a for a in args if a != "--docs"]
    if len(args) != 2:
        sys.exit(__doc__.strip().split("\n\n")[1])
    json_path, out = args
    # matplotlib only for drawing (slope() serves the counts without it), asked before a run.
    plt = needs.pyplot(argv[0])
    if program:
        run(program, json_path)
    with open(json_path) as f:
        report = json.load(f)
    data, keywords, order = ns_per_match(report)
    if not data:
        sys.exit("%s holds no scaling benchmarks" % json_path)
    sets = sorted(keywords, key=lambda s: (s == "user", keywords[s]))
    generated = [s for s in sets if s != "user"]

    heads = ["%d" % keywords[s] if s != "user" else "user (%d)" % keywords[s] for s in sets]
    print("| ns per match | " + " | ".join(heads) + " | slope |")
    print("|---|" + "---:|" * (len(sets) + 1))
    slopes = {}
    for t in order:
        slopes[t] = slope([(keywords[s], data[t][s]) for s in generated if s in data[t]])
        cells = ["%.1f" % data[t][s] if s in data[t] else "" for s in sets]
        cells.append("%.2f" % slopes[t] if slopes[t] is not None else "")
        print("| `%s` | " % t + " | ".join(cells) + " |")

    fig, ax = plt.subplots(figsize=(9, 6))
    markers = "osD^v<>pP*Xh"
    # Twelve colours that tell apart on screen and in print; the default cycle has ten.
    colours = ["#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2",
               "#7f7f7f", "#bcbd22", "#17becf", "#000000", "#aec7e8"]
    for i, t in enumerate(order):
        xs = [keywords[s] for s in generated if s in data[t]]
        ys = [data[t][s] for s in generated if s in data[t]]
        # matplotlib leaves a label that begins with "_" out of the legend.
        name = "wcscmp chain (_tcscmp)" if t == "_tcscmp" else t
        label = name if slopes[t] is None else "%s (slope %.2f)" % (name, slopes[t])
        line, = ax.plot(xs, ys, marker=markers[i % len(markers)], markersize=4, label=label,
                        color=colours[i % len(colours)],
                        linestyle="--" if t.startswith("kwsel") else "-")
        if "user" in data[t]:
            ax.plot([keywords["user"]], [data[t]["user"]], marker=markers[i % len(markers)],
                    markersize=9, markerfacecolor="none", color=line.get_color(),
                    linestyle="none")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("keywords in the set")
    ax.set_ylabel("ns per match (median)")
    ax.grid(True, which="both", linewidth=0.3)
    ax.legend(fontsize=7, loc="upper left")
    context = report.get("context", {})
    title = ("kwsel_scaling: ns per match against the keyword count, median of %d repetitions;"
             "\n%s CPUs at %s MHz; half hits, half misses" % (
                 repetitions(report), context.get("num_cpus", "?"),
                 context.get("mhz_per_cpu", "?")))
    if "user" in keywords:
        title += "; open markers: the user's set"
    ax.set_title(title, fontsize=9)
    fig.tight_layout()
    plt.rcParams["svg.hashsalt"] = "kwsel"  # the same input gives the same file
    plt.rcParams["svg.fonttype"] = "none"
    targets = [out]
    if docs:
        targets.append(os.path.join(DOCS, "scaling.svg"))
    for path in targets:
        fmt = "svg" if path.endswith(".svg") else "png"
        fig.savefig(path, format=fmt, metadata={"Date": None} if fmt == "svg" else None,
                    dpi=110)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
