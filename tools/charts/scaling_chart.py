#!/usr/bin/python3
"""Draws kwsel_scaling's JSON output as a log-log chart: ns per match against the keyword count,
one line per technique, and prints the table, each technique's slope and the fastest at each size.

usage: tools/charts/scaling_chart.py [--run KWSEL_SCALING] [--cpu N] [--rounds R]
                                     [--min-time S] SCALING.json OUT.png|OUT.svg [--docs]

--run KWSEL_SCALING first runs the program in R paired rounds (default 20) on CPU N (default:
the idlest this process may use), each round one process that runs every benchmark once for at
least S seconds (default 0.05) in a random order, and writes the rounds as SCALING.json. --docs
also writes the chart to docs/scaling.svg and the table of the fastest at each size into
docs/scaling.md, between its markers.

ns per match is the median time of one pass over a set's stream (over the rounds; or Google
Benchmark's median aggregate, or the median of the single runs, in a file of the program's own)
divided by the stream's length (the counter "keys"). The slope is the least-squares slope of
log(ns per match) against log(keyword count) over the generated sets: 0 means flat, 1 linear in
the count. A set named otherwise than by its count, a real list (c_cpp, git, sql) or a user's set
(KWSEL_USER_KEYWORDS, named user), is drawn as open markers at its keyword count, labelled with
its name, left out of the slopes, and its column is headed by its name and count. A line's colour
is its technique's family, as the program lists it: grey the baseline, blues kwsel's walking
forms, teals the compiled form, warm colours the peers (light greys where the file lists no
family). Its style is the technique's semantics: solid for the whole word, dashed for a leading
part of a keyword (kwsel's), dotted for a keyword that begins the key, dash-dot for a unique abbreviation (the keyword the key equals, else the one
it leads), dash-dot-dot and long dashes for a leading part and the whole word with letters in
either case (their passes over the stream in either case, scaling_any_case/, are not drawn); a
line that stops short of the largest set says where and why.

The fastest at each size, from a file of rounds only: among all techniques and among those with
kwsel's semantics, the technique of the least median alone when the interval of its time against
each other's excludes 1 (tools/lib/stats.py, Bonferroni for every interval of the table), else
the group that ties. Needs matplotlib (Debian's python3-matplotlib), and scipy (python3-scipy) for the
table; without one the script says so in one line and ends with status 3.
"""
import json
import os
import statistics
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402
import cpu  # noqa: E402
import needs  # noqa: E402
import pages  # noqa: E402
from fit import slope  # noqa: E402
import rounds  # noqa: E402

DOCS = os.path.join(ROOT, "docs")
DOCS_BEGIN = "<!-- fastest at each size: written by tools/charts/scaling_chart.py --docs -->"
DOCS_END = "<!-- end of the fastest at each size -->"
# Why a technique offers no larger set, where the program says nothing of it.
STOPS_BECAUSE = {"kwsel_ct": "its list limit: kwsel_scaling leaves it out of larger sets"}
LINE_STYLES = {rounds.WHOLE_WORD: "-", rounds.LEADING_PART: "--", rounds.KEYWORD_BEGINS_KEY: ":",
               rounds.UNIQUE_ABBREVIATION: "-.",
               rounds.LEADING_PART_ANY_CASE: (0, (6, 2, 1, 2, 1, 2)),
               rounds.WHOLE_WORD_ANY_CASE: (0, (10, 3))}
STYLE_LEGEND = {rounds.WHOLE_WORD: "solid: the whole word",
                rounds.LEADING_PART: "dashed: a leading part of a keyword (kwsel's)",
                rounds.KEYWORD_BEGINS_KEY: "dotted: a keyword that begins the key (kwsel_a_fn)",
                rounds.UNIQUE_ABBREVIATION: "dash-dot: a unique abbreviation (else ambiguous)",
                rounds.LEADING_PART_ANY_CASE: "dash-dot-dot: a leading part, letters in either case",
                rounds.WHOLE_WORD_ANY_CASE: "long dashes: the whole word, letters in either case"}
# The colours of each family, taken in turn by its techniques; None is a file without families.
FAMILY_COLOURS = {rounds.BASELINE: ["#7f7f7f"],
                  rounds.WALKING_FORM: ["#08519c", "#3182bd", "#6baed6", "#2171b5", "#9ecae1"],
                  rounds.COMPILED_FORM: ["#17becf", "#0b7f8a"],
                  rounds.PEER: ["#ff7f0e", "#d62728", "#8c564b", "#e377c2", "#bcbd22", "#9467bd",
                                "#2ca02c", "#e6550d"],
                  None: ["#525252", "#969696", "#bdbdbd"]}


def colours_of(report, order):
    """{technique: colour}: each technique its family's next colour, in the order drawn."""
    taken = {}
    colours = {}
    for t in order:
        family = rounds.family_of(report, t)
        palette = FAMILY_COLOURS.get(family, FAMILY_COLOURS[None])
        colours[t] = palette[taken.get(family, 0) % len(palette)]
        taken[family] = taken.get(family, 0) + 1
    return colours


def run(program, json_path, cpu, repetitions, min_time):
    report = rounds.run_rounds(program, rounds.benchmark_names(program), cpu, repetitions,
                               min_time)
    with open(json_path, "w") as f:
        json.dump(report, f, indent=1)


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
        ns = rounds.ns(b) / b["keys"]
        if b["run_type"] == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregated.setdefault(technique, {})[set_name] = ns
        else:
            runs.setdefault(technique, {}).setdefault(set_name, []).append(ns)
    if not aggregated:
        aggregated = {t: {s: statistics.median(v) for s, v in sets.items()}
                      for t, sets in runs.items()}
    # kwsel_scaling's --list_techniques, which it writes into the file's context too.
    names = [name for name, _ in rounds.listed_in(report)]
    if names:
        order = [t for t in names if t in order] + [t for t in order if t not in names]
    return aggregated, keywords, order


def is_generated(set_name):
    """A generated set is named by its keyword count; a real list or a user's set by a name."""
    return set_name.isdigit()


def head(set_name, keywords):
    """A set's column head: its count, or its name and count."""
    return set_name if is_generated(set_name) else "%s (%d)" % (set_name, keywords[set_name])


def has_rounds(report):
    return any("round" in b for b in report["benchmarks"])


def cell(group, ns, against_first):
    """A table cell: the fastest of a group, or the group that ties, as the intervals say."""
    if len(group) > 1:
        return "tie: " + ", ".join("`%s` %.1f" % (t, ns[t]) for t in group) + " ns"
    first = group[0]
    if not against_first:
        return "`%s` %.1f ns, alone" % (first, ns[first])
    runner_up = max(against_first, key=lambda t: against_first[t].ratio)
    c = against_first[runner_up]
    return "`%s` %.1f ns: %s of `%s`'s" % (first, ns[first], c.text(), runner_up)


def fastest_table(report, sets, keywords):
    """Markdown: the fastest at each size, among all techniques and among kwsel's semantics."""
    import stats
    by_round = rounds.samples(report, lambda b: rounds.ns(b) / b["keys"])
    groups = [("fastest of all", lambda t: True),
              ("fastest with kwsel's semantics", lambda t: rounds.semantics_of(report, t)
               == rounds.LEADING_PART)]
    columns, jobs = {}, {}
    for s in sets:
        # The scaling/ passes alone: the any-case techniques' passes over the stream in either
        # case (scaling_any_case/) time other keys.
        offered = {name.split("/")[1]: got for (name, _), got in by_round.items()
                   if name.split("/")[0] == "scaling" and name.split("/")[2] == s}
        for title, belongs in groups:
            members = {t: got for t, got in offered.items() if belongs(t)}
            if not members:
                continue
            order = stats.by_median({t: list(got.values()) for t, got in members.items()})
            columns[(s, title)] = order, {t: statistics.median(members[t].values())
                                          for t in order}
            for t in order[1:]:
                jobs[(s, title, t)] = rounds.paired(members[order[0]], members[t])
    found = dict(zip(jobs, stats.compare_all(list(jobs.values()), len(jobs))))
    lines = ["| keywords | " + " | ".join(title for title, _ in groups) + " |",
             "|---|" + "---|" * len(groups)]
    for s in sets:
        cells = []
        for title, _ in groups:
            if (s, title) not in columns:
                cells.append("")
                continue
            order, ns = columns[(s, title)]
            against_first = {t: found[(s, title, t)] for t in order[1:]}
            cells.append(cell(stats.tie_group(order, against_first), ns, against_first))
        lines.append("| %s | " % head(s, keywords) + " | ".join(cells) + " |")
    context = report.get("context", {})
    where = " on CPU %s (other work took %.1f%% of its time)" % (
        context["cpu"], context["others_share"] * 100) if "others_share" in context else ""
    lines += ["", "Median ns per match over %d paired rounds%s; a ratio is the fastest's time "
              "over the runner-up's, with its interval at %.3f%% (Bonferroni for the table's %d "
              "intervals: 95%% together); a tie names the techniques whose interval against the "
              "first holds 1." % (rounds.repetitions(report), where,
                                  stats.per_line_level(len(jobs)) * 100, len(jobs))]
    return "\n".join(lines)


def parse(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--run", metavar="KWSEL_SCALING", help="run the program first")
    ap.add_argument("--cpu", type=int, metavar="N")
    ap.add_argument("--rounds", type=int, default=20, metavar="R", help="rounds (default 20)")
    ap.add_argument("--min-time", type=float, default=0.05, metavar="S",
                    help="seconds per benchmark per round (default 0.05)")
    ap.add_argument("--docs", action="store_true")
    ap.add_argument("json_path", metavar="SCALING.json")
    ap.add_argument("out", metavar="OUT.png|OUT.svg")
    args = ap.parse_args(argv)
    if args.rounds < 2:
        ap.error("--rounds: at least 2 rounds, to pair")
    return args


def main(argv):
    args = parse(argv[1:])
    # matplotlib for the chart, and scipy for the table of a run in rounds: asked before any run.
    needs.require(argv[0], "matplotlib", *(["scipy"] if args.run else []))
    if args.run:
        run(args.run, args.json_path, cpu.pinned_cpu(args.cpu, "scaling_chart.py"),
            args.rounds, args.min_time)
    with open(args.json_path) as f:
        report = json.load(f)
    data, keywords, order = ns_per_match(report)
    if not data:
        sys.exit("%s holds no scaling benchmarks" % args.json_path)
    # The generated sets by count, then the real lists by count, the user's last.
    sets = sorted(keywords, key=lambda s: (not is_generated(s), s == "user", keywords[s]))
    generated = [s for s in sets if is_generated(s)]
    named = [s for s in sets if not is_generated(s)]

    print("| ns per match | " + " | ".join(head(s, keywords) for s in sets) + " | slope |")
    print("|---|" + "---:|" * (len(sets) + 1))
    slopes = {}
    for t in order:
        slopes[t] = slope([(keywords[s], data[t][s]) for s in generated if s in data[t]])
        cells = ["%.1f" % data[t][s] if s in data[t] else "" for s in sets]
        cells.append("%.2f" % slopes[t] if slopes[t] is not None else "")
        print("| `%s` | " % t + " | ".join(cells) + " |")
    table = None
    if has_rounds(report):
        needs.require(argv[0], "scipy")
        import stats
        context = report.get("context", {})
        by_round = rounds.samples(report, lambda b: rounds.ns(b) / b["keys"])
        # The docs carry the unfit lines with the table they qualify.
        table = "\n\n".join([fastest_table(report, sets, keywords)] + stats.unfit_lines(
            context.get("others_share"), context.get("cpu", -1),
            stats.wide_cells({n: list(v.values()) for (n, _), v in by_round.items()})))
        print()
        print(table)
    else:
        print("%s holds no rounds: no table of the fastest at each size" % args.json_path,
              file=sys.stderr)
    if args.docs and table is None:
        sys.exit("--docs needs a file of rounds (--run), for the table of the fastest")

    draw(report, data, keywords, order, slopes, generated, named, args.out, args.docs)
    if args.docs:
        pages.write_between(os.path.join(DOCS, "scaling.md"), DOCS_BEGIN, DOCS_END, table)
    return 0


def draw(report, data, keywords, order, slopes, generated, named, out, docs):
    # matplotlib only here: the tables need none.
    plt = needs.pyplot(sys.argv[0])
    from matplotlib.lines import Line2D
    fig, ax = plt.subplots(figsize=(10, 6.5))
    markers = "osD^v<>pP*Xh"
    colours = colours_of(report, order)
    largest = max(keywords[s] for s in generated) if generated else None
    for i, t in enumerate(order):
        xs = [keywords[s] for s in generated if s in data[t]]
        ys = [data[t][s] for s in generated if s in data[t]]
        # matplotlib leaves a label that begins with "_" out of the legend.
        name = "wcscmp chain (_tcscmp)" if t == "_tcscmp" else t
        label = name if slopes[t] is None else "%s (slope %.2f)" % (name, slopes[t])
        line, = ax.plot(xs, ys, marker=markers[i % len(markers)], markersize=4, label=label,
                        color=colours[t],
                        linestyle=LINE_STYLES.get(rounds.semantics_of(report, t), "-"))
        if xs and xs[-1] < largest:
            # Derived from the data: the technique offers no larger set.
            ax.annotate("%s stops at %d keywords:\n%s" % (
                t, xs[-1], STOPS_BECAUSE.get(t, "no larger set offers it")),
                (xs[-1], ys[-1]), xytext=(12, -22), textcoords="offset points", fontsize=7,
                color="#333333", arrowprops={"arrowstyle": "-", "color": line.get_color(),
                                                    "linewidth": 0.6})
        for s in named:
            if s in data[t]:
                ax.plot([keywords[s]], [data[t][s]], marker=markers[i % len(markers)],
                        markersize=9, markerfacecolor="none", color=line.get_color(),
                        linestyle="none")
    # Each named set's line, its label a step lower than the last's where two sets lie close.
    for n, s in enumerate(named):
        what = "your set" if s == "user" else "a real list"
        ax.axvline(keywords[s], color="#999999", linewidth=0.6, linestyle=":")
        ax.annotate("%s: %s, %d keywords (open markers)" % (s, what, keywords[s]),
                    (keywords[s], 1), xycoords=("data", "axes fraction"),
                    xytext=(4, -12 - 10 * n), textcoords="offset points", fontsize=7,
                    color="#555555")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("keywords in the set")
    ax.set_ylabel("ns per match (median)")
    ax.grid(True, which="both", linewidth=0.3)
    families = any(rounds.family_of(report, t) is not None for t in order)
    techniques_legend = ax.legend(
        fontsize=7, loc="upper left", title_fontsize=6.5,
        title=("colour: the family; grey the baseline, blue kwsel's walking\nforms, teal the "
               "compiled form, warm colours the peers") if families else None)
    ax.add_artist(techniques_legend)
    present = [m for m in LINE_STYLES if any(rounds.semantics_of(report, t) == m for t in order)]
    if present:
        ax.legend(handles=[Line2D([], [], color="#333333", linestyle=LINE_STYLES[m],
                                  label=STYLE_LEGEND[m]) for m in present],
                  fontsize=7, loc="upper center", title="what a key selects", title_fontsize=7)
    context = report.get("context", {})
    title = ("kwsel_scaling: ns per match against the keyword count, median of %d %s;"
             "\n%s CPUs at %s MHz%s; half hits, half misses" % (
                 rounds.repetitions(report), "rounds" if has_rounds(report) else "repetitions",
                 context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
                 ", pinned to CPU %s" % context["cpu"] if "cpu" in context else ""))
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
    plt.close(fig)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
