#!/usr/bin/python3
"""Draws kwsel_bench's JSON output as a bar chart: ns per call of every technique, one panel per
named workload (whole scans), then one per single key (matchers alone).

usage: tools/charts/chart.py [--also OUT.png] SUITE.json OUT.svg [INSTRUCTIONS.txt]

It also prints the figures as a Markdown table (techniques by workload and key) on standard output.

SUITE.json is what kwsel_bench writes with --benchmark_out=SUITE.json --benchmark_out_format=json.
A bar is the median over the rounds (tools/results.py's rounds, or Google Benchmark's
repetitions: its median aggregate, or the median of the single runs when the file holds no
aggregates); its error bar runs from the first to the third quartile of the rounds when the
file holds the single runs: the middle half, which one disturbed round does not stretch, as it
would the fastest-to-slowest range. The single-key panels have a log axis, so the techniques of 1 to 5 ns can be read
beside those of 50.
A bar's colour is its technique's family as the program lists it in the file's context (the
baseline, kwsel's walking forms, the compiled form, a peer; light grey where the file gives none).
INSTRUCTIONS.txt, in the format of suite/gate/instructions.txt, adds the instructions per call beside
each time. The caption names the compiler, CPU and date from the file's context. OUT's suffix
picks the format (.svg, .png). Needs matplotlib (Debian's python3-matplotlib); without it the
script says so in one line and ends with status 3.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import bench_figures as figures_of  # noqa: E402
import cli  # noqa: E402
import needs  # noqa: E402
import rounds  # noqa: E402

# A bar's colour is its technique's family, as the program lists it (the JSON's context).
FAMILY_COLOURS = {rounds.BASELINE: ("#7f7f7f", "baseline: the wcscmp chain (_tcscmp)"),
                  rounds.WALKING_FORM: ("#1f77b4", "kwsel's walking forms"),
                  rounds.PEER: ("#ff7f0e", "the other techniques (peers)"),
                  rounds.COMPILED_FORM: ("#17becf", "the compiled form: kwsel as a perfect hash")}
# A technique whose family the file does not give (written before the programs listed it).
UNLISTED = ("#c7c7c7", "family not in the file")


def colour_and_legend(report, technique):
    """(colour, legend text) of the technique's family in `report`."""
    return FAMILY_COLOURS.get(rounds.family_of(report, technique), UNLISTED)


def colour(report, technique):
    return colour_and_legend(report, technique)[0]


def caption(report):
    context = report.get("context", {})
    return "median of %s rounds%s; %s, %s, %s; %s" % (
        rounds.repetitions(report),
        " in each of %d layouts" % context["layouts"] if context.get("layouts", 1) > 1 else "",
        context.get("compiler", "compiler unknown"),
        context.get("cpu_model", "%s CPUs" % context.get("num_cpus", "?")),
        "pinned to CPU %s" % context["cpu"] if "cpu" in context else "not pinned",
        context.get("date", "date unknown"))


def draw(report, data, panels, instructions, outputs):
    """Draws the chart into every file of `outputs`."""
    # matplotlib only here: the tables need the standard library alone.
    plt = needs.pyplot(sys.argv[0])
    from matplotlib.patches import Patch
    from matplotlib.ticker import FuncFormatter, LogLocator
    plt.rcParams["svg.hashsalt"] = "kwsel"  # the same input gives the same file
    plt.rcParams["svg.fonttype"] = "none"  # text stays text: smaller, and searchable
    columns = 2
    rows = (len(panels) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(12, 2.7 * rows + 1.2), squeeze=False)
    for ax, panel in zip(axes.flat, panels):
        kind, case = panel
        values = data[panel]
        order = figures_of.techniques_of(report)
        techniques = [t for t in order if t in values] + sorted(t for t in values if t not in order)
        ns = [values[t]["median"] for t in techniques]
        y = list(range(len(techniques)))
        spread = all(values[t]["q1"] is not None for t in techniques)
        if spread:
            low = [values[t]["median"] - values[t]["q1"] for t in techniques]
            high = [values[t]["q3"] - values[t]["median"] for t in techniques]
            ax.barh(y, ns, color=[colour(report, t) for t in techniques], xerr=[low, high],
                    error_kw={"ecolor": "#333333", "elinewidth": 0.8, "capsize": 2})
        else:
            ax.barh(y, ns, color=[colour(report, t) for t in techniques])
        ax.set_yticks(y, techniques, fontsize=8)
        ax.invert_yaxis()
        ax.set_title(("scan of %s" if kind == "scan" else "matcher alone, %s key") % case,
                     fontsize=9)
        ax.tick_params(axis="x", labelsize=7)
        right = [values[t]["q3"] if spread else values[t]["median"] for t in techniques]
        counts = instructions.get(panel, {})
        # A single key takes 1 ns for the quickest techniques and 50 for the slowest: on a linear
        # axis the quick ones would be slivers, so these panels are drawn on a log axis.
        logarithmic = kind == "match"
        if logarithmic:
            ax.set_xscale("log")
            lowest = min(values[t]["q1"] if spread else values[t]["median"] for t in techniques)
            ax.set_xlim(10 ** math.floor(math.log10(lowest * 0.9)),
                        max(right) * (7 if counts else 4))
            # Ticks at 1, 2, 5, 10, ... with their values, so a bar of 1.9 ns reads as one.
            ax.xaxis.set_major_formatter(FuncFormatter(lambda x, _: "%g" % x))
            ax.xaxis.set_minor_locator(LogLocator(subs=(2, 5)))
            ax.xaxis.set_minor_formatter(FuncFormatter(lambda x, _: "%g" % x))
            ax.tick_params(axis="x", which="minor", labelsize=6)
            ax.grid(True, axis="x", which="both", linewidth=0.3)
        else:
            ax.set_xlim(0, max(right) * (1.55 if counts else 1.25))
        ax.set_xlabel("ns per call" + (", log scale" if logarithmic else ""), fontsize=7,
                      labelpad=1)
        for yi, t, x in zip(y, techniques, right):
            text = " %.1f ns" % values[t]["median"]
            if t in counts:
                text += " · %.0f instr" % counts[t]
            ax.text(x, yi, text, va="center", fontsize=6.5)
    for ax in list(axes.flat)[len(panels):]:
        ax.set_visible(False)
    fig.suptitle("kwsel_bench: ns per call (lower is better), %s" % caption(report), fontsize=9,
                 y=0.995)
    bars = "error bars: the middle half of the rounds (first to third quartile)" if any(
        v["q1"] is not None for p in data.values() for v in p.values()) else "no error bars"
    beside = "; beside each bar: median ns and callgrind instructions per call" if instructions \
        else "; beside each bar: median ns"
    top = 1 - 0.65 / fig.get_figheight()  # room for the title and the legend
    drawn = {colour_and_legend(report, t) for panel in data.values() for t in panel}
    legend = [entry for entry in list(FAMILY_COLOURS.values()) + [UNLISTED] if entry in drawn]
    fig.legend(handles=[Patch(color=c, label=text) for c, text in legend], loc="upper center",
               bbox_to_anchor=(0.5, 1 - 0.2 / fig.get_figheight()), ncol=3, fontsize=8,
               frameon=False, title=bars + beside, title_fontsize=7.5)
    fig.tight_layout(rect=(0, 0, 1, top))
    for path in outputs:
        fmt = os.path.splitext(path)[1].lstrip(".") or "svg"
        metadata = {"Date": None} if fmt == "svg" else None
        fig.savefig(path, format=fmt, metadata=metadata, dpi=110)
    plt.close(fig)


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("json_path", metavar="SUITE.json")
    ap.add_argument("out", metavar="OUT.svg")
    ap.add_argument("instructions", metavar="INSTRUCTIONS.txt", nargs="?")
    ap.add_argument("--also", metavar="OUT", action="append", default=[],
                    help="another file to draw the same chart into, its suffix the format "
                    "(.svg, .png); may be repeated")
    args = ap.parse_args(argv[1:])
    needs.require(argv[0], "matplotlib")  # before any work
    with open(args.json_path) as f:
        report = json.load(f)
    panels = figures_of.panels_of(report)
    if not panels:
        sys.exit("%s holds no benchmarks" % args.json_path)
    data = figures_of.figures(report)
    instructions = figures_of.read_instructions(args.instructions) if args.instructions else {}
    print(figures_of.ns_table(data, panels, figures_of.techniques_of(report)))
    draw(report, data, panels, instructions, [args.out] + args.also)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
