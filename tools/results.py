#!/usr/bin/python3
"""The results: kwsel_bench in paired rounds pinned to one CPU, the instructions per call counted by
callgrind, the README's tables and the chart, all from the code as it is built.

usage: tools/results.py [--build DIR] [--out DIR] [--cpu N] [--min-time S] [--layouts K]
                        [--rounds R] [--filter REGEX] [--docs]
       tools/results.py [--build DIR] [--out DIR] --counts-only

Runs R rounds (default 8), each one process per layout of kwsel_bench (K, default 5: the program
as built and relinked with seeds 1 to K - 1, tools/lib/layouts.py) that runs every benchmark once
for at least S seconds (default 0.03) in a random order, and compares the techniques with the
statistics of tools/lib/stats.py, over the layouts (--layouts 1: over the rounds of the program
as built, 20 by default): every time ratio carries its 95% interval, Bonferroni-corrected for
all the intervals the output rests on; every cell its spread (interquartile range over median); a
technique is called fastest on a column only where its interval against each other excludes 1,
else the group that ties is named; a line says when the run was unfit to tell (a cell's spread
above 10%, or the CPU busy with other work for more than 5% of the run).

Writes into --out (default DIR/results, in the build tree): suite.json (every round's runs, in
Google Benchmark's JSON form with the round of each), instructions.txt (the counts, in the format
of suite/gate/instructions.txt), results.md (what it prints) and the chart as bench.svg and
bench.png. Prints, in Markdown, the run's description (date, compiler, CPU), the tables of ns per
call, of spread, of the layouts' spread and of instructions per call (counted on the program as
built), and the ratios to `_tcscmp` and to `kwsel`. Only
--docs writes into the source tree: the chart as docs/bench.svg.

--counts-only counts the instructions alone (no timing, no chart): instructions.txt and its table.

The CPU is one this process may run on (by default the one that was idlest over a second), so
the command works on any machine and avoids a CPU that another benchmark holds. Needs valgrind
and taskset (util-linux); the counts and their table need only Python's standard library, the
statistics of the timed run scipy (Debian's python3-scipy) and the chart matplotlib
(python3-matplotlib): without one the command says so in one line, before it runs anything,
and ends with status 3.
"""
import datetime
import json
import os
import re
import shutil
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, os.path.join(TOOLS, "charts"))
sys.path.insert(0, os.path.join(TOOLS, "lib"))
import chart  # noqa: E402
import instruction_counts  # noqa: E402
import layouts  # noqa: E402
import cli  # noqa: E402
import needs  # noqa: E402
import rounds  # noqa: E402
import cpu  # noqa: E402


def cpu_model():
    out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Model name:"):
            return line.split(":", 1)[1].strip()
    return "unknown CPU"


def ratio_cell(c):
    """A time ratio with its interval; a tie (the interval holds 1) in italics; a "*" where the
    layouts disagree."""
    text = "_%s_" % c.text() if c.verdict == "tie" else c.text()
    return text + " *" if getattr(c, "disagree", False) else text


def fastest_line(panel, group, against_first, ns):
    """What the intervals support about the fastest technique of a column."""
    first = group[0]
    if len(group) > 1:
        return ("Fastest on %s: a tie of %s (%.1f to %.1f ns; the interval of `%s`'s time "
                "against each of the others in the tie holds 1)." % (
                    chart.head(panel), ", ".join("`%s`" % t for t in group), ns(first),
                    max(ns(t) for t in group), first))
    if not against_first:
        return "Fastest on %s: `%s` (%.1f ns), alone." % (chart.head(panel), first, ns(first))
    runner_up = max(against_first, key=lambda t: against_first[t].ratio)
    c = against_first[runner_up]
    return ("Fastest on %s: `%s` (%.1f ns), ahead of the runner-up `%s` (%.1f ns): ratio %s." % (
        chart.head(panel), first, ns(first), runner_up, ns(runner_up), c.text()))


def layout_spread(sample):
    """The greatest of a cell's per-layout medians over the least."""
    import stats
    medians = [stats.centre(x) for x in sample]
    return max(medians) / min(medians)


def ratio_table(title, panels, value, techniques, reference="_tcscmp"):
    """Markdown table of value(panel, t) / value(panel, reference), techniques in their order."""
    def cell(p, t):
        a, b = value(p, t), value(p, reference)
        return "%.2f" % (a / b) if a is not None and b else None
    return chart.markdown_table(title, panels, cell, techniques)


def counts_only(program, bench, out):
    """Counts the instructions per call and prints their table: the standard library alone."""
    counts_file = os.path.join(out, "instructions.txt")
    with open(counts_file, "w") as f:
        f.write(instruction_counts.format_table(instruction_counts.count(program, bench)))
    counted = chart.read_instructions(counts_file)
    panels = []  # in the order kwsel_bench registers them, as the full run prints them
    for name in rounds.benchmark_names(bench):
        kind, _, case = name.split("/")[:3]
        if (kind, case) in counted and (kind, case) not in panels:
            panels.append((kind, case))
    techniques = [name for name, _ in rounds.listed(bench)]
    print(chart.markdown_table("instructions per call", panels,
                               lambda p, t: "%.0f" % counted[p][t] if t in counted[p] else None,
                               techniques))
    print("wrote %s" % counts_file, file=sys.stderr)
    return 0


def main():
    ap = cli.parser(__doc__)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "linux-x64"))
    ap.add_argument("--out", help="where the files go (default BUILD/results)")
    ap.add_argument("--cpu", type=int,
                    help="default: of the CPUs this process may use, the idlest over a second")
    # 156 benchmarks: each process also finds each one's iteration count anew, so a round costs
    # about twice its timed seconds.
    ap.add_argument("--min-time", type=float, default=0.03,
                    help="seconds per benchmark per round (default 0.03)")
    ap.add_argument("--layouts", type=int, default=5,
                    help="layouts of kwsel_bench (default 5; 1: the program as built alone)")
    ap.add_argument("--rounds", type=int,
                    help="rounds (default 8 over layouts, 20 with --layouts 1)")
    ap.add_argument("--filter", default=".", help="which benchmarks: a regex searched in their names")
    ap.add_argument("--docs", action="store_true", help="also write the chart as docs/bench.svg")
    ap.add_argument("--counts-only", action="store_true",
                    help="count the instructions alone: no timing, no chart")
    args = ap.parse_args()
    if not args.counts_only:
        needs.require(sys.argv[0], "matplotlib", "scipy")
    cli.layouts_and_rounds(ap, args)

    program = os.path.join(args.build, "kwsel64")
    bench = os.path.join(args.build, "suite", "kwsel_bench")
    for p in (program, bench):
        if not os.access(p, os.X_OK):
            sys.exit("%s not found: build the linux-x64 preset with -DKWSEL_SUITE=ON" % p)
    args.cpu = cpu.pinned_cpu(args.cpu, "results.py")
    names = [n for n in rounds.benchmark_names(bench) if re.search(args.filter, n)]
    if not names:
        sys.exit("no benchmark of kwsel_bench matches %r" % args.filter)
    out = args.out or os.path.join(args.build, "results")
    os.makedirs(out, exist_ok=True)
    if args.counts_only:
        return counts_only(program, bench, out)

    import stats

    model = cpu_model()
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    print("kwsel_bench on CPU %d (%s): %d benchmarks, %d rounds%s of at least %g s each ..." % (
        args.cpu, model, len(names), args.rounds,
        " of %d layouts" % args.layouts if args.layouts > 1 else "", args.min_time),
        file=sys.stderr)
    extra = ["--benchmark_context=cpu_model=%s,cpu=%d,date=%s" % (
        model.replace(",", ";"), args.cpu, date)]
    if args.layouts == 1:
        report = rounds.run_rounds(bench, names, args.cpu, args.rounds, args.min_time,
                                   extra=extra)
    else:
        try:
            paths = layouts.layouts(bench, args.layouts, avoid_cpu=args.cpu)
        except ValueError as e:
            sys.exit("results.py: %s" % e)
        report = rounds.run_layout_rounds([(0, i, p, names) for i, p in enumerate(paths)],
                                          args.cpu, args.rounds, args.min_time, extra=extra)
    with open(os.path.join(out, "suite.json"), "w") as f:
        json.dump(report, f, indent=1)

    print("callgrind: instructions per call ...", file=sys.stderr)
    counts = instruction_counts.count(program, bench)
    counts_file = os.path.join(out, "instructions.txt")
    with open(counts_file, "w") as f:
        f.write(instruction_counts.format_table(counts))

    data = chart.figures(report)
    panels = chart.panels_of(report)
    counted = chart.read_instructions(counts_file)
    context = report["context"]
    techniques = [t for t in chart.techniques_of(report) if any(t in data[p] for p in panels)]
    by_round = rounds.samples(report)

    def sample(p, t):
        return by_round.get(("%s/%s/%s" % (p[0], t, p[1]), 0))

    def ns(p, t):
        return data[p][t]["median"] if t in data[p] else None

    def ir(p, t):
        return counted.get(p, {}).get(t)

    # Every interval the output rests on, in one family: the two tables of time ratios, and
    # each column's fastest against every other technique there.
    references = [r for r in ("_tcscmp", "kwsel") if r in techniques]
    jobs = {}
    for p in panels:
        for reference in references:
            for t in data[p]:
                if t != reference and sample(p, reference) and sample(p, t):
                    jobs[(p, t, reference)] = rounds.paired(sample(p, t), sample(p, reference))
        order = stats.by_median({t: rounds.values(sample(p, t)) for t in data[p]})
        for t in order[1:]:
            jobs[(p, order[0], t)] = rounds.paired(sample(p, order[0]), sample(p, t))
    print("intervals: %d comparisons ..." % len(jobs), file=sys.stderr)
    found = dict(zip(jobs, stats.compare_all(list(jobs.values()), len(jobs))))
    level = stats.per_line_level(len(jobs))

    def time_ratio_table(reference):
        return chart.markdown_table(
            "ns / `%s`'s" % reference, panels,
            lambda p, t: ratio_cell(found[(p, t, reference)]) if (p, t, reference) in found
            else "1" if t == reference and t in data[p] else None, techniques)

    over = args.layouts > 1
    lines = [
        "One run of `tools/results.py` on %s: `lscpu` model name \"%s\", %s CPUs, pinned to "
        "CPU %d (other work took %.1f%% of its time during the run); %s. Median of %d rounds%s: "
        "each round one process%s that runs every benchmark once, for at least %g s, in a random "
        "order%s; a scan covers the whole command line, a match one key." % (
            date, model, context.get("num_cpus", "?"), args.cpu, context["others_share"] * 100,
            context.get("compiler", "?"), args.rounds,
            " in each of %d layouts of `kwsel_bench` (`tools/lib/layouts.py`): %s" % (
                args.layouts, layouts.described(args.layouts)) if over else "",
            " per layout" if over else "", args.min_time,
            ", the layouts in a random order, with the environment's size (so the stack's "
            "place) drawn anew" if over else ""),
        "",
        chart.ns_table(data, panels, techniques),
        "",
        chart.markdown_table(
            "spread, %", panels,
            lambda p, t: "%.1f" % (stats.spread(rounds.values(sample(p, t))) * 100)
            if sample(p, t) else None, techniques),
        "",
    ]
    if over:
        lines += [chart.markdown_table(
            "layouts' max / min", panels,
            lambda p, t: "%.2f" % layout_spread(rounds.values(sample(p, t)))
            if sample(p, t) else None, techniques), ""]
    lines += [
        chart.markdown_table("instructions per call", panels,
                             lambda p, t: "%.0f" % ir(p, t) if ir(p, t) is not None else None,
                             techniques),
        "",
        ("Time ratios: the geometric mean of the layouts' ratios of medians, and in brackets its "
         "interval, Student's over the %d layouts' log ratios (each layout's rounds paired) at "
         "%.4f%% each (Bonferroni for the %d intervals this output rests on: 95%% together); in "
         "italics a tie, an interval that holds 1; * where the layouts' own intervals disagree "
         "(one faster, another slower or tie). Spread: interquartile range over median of a "
         "cell's rounds, each over its layout's median. Layouts' max / min: of a cell's "
         "per-layout medians. Instructions: counted on the program as built." % (
             args.layouts, level * 100, len(jobs)) if over else
         "Time ratios: the ratio of the medians, and in brackets its interval, bootstrapped over "
         "the paired rounds at %.4f%% each (Bonferroni for the %d intervals this output rests "
         "on: 95%% together); in italics a tie, an interval that holds 1. Spread: interquartile "
         "range over median of a cell's rounds." % (level * 100, len(jobs))),
        "",
    ]
    for reference in references:
        lines += [time_ratio_table(reference), ""]
    for reference in references:
        lines += [ratio_table("instructions / `%s`'s" % reference, panels, ir, techniques,
                              reference=reference), ""]
    spreads = sorted((stats.spread(rounds.values(sample(p, t))), p, t) for p in panels
                     for t in data[p] if sample(p, t))
    if spreads:
        widest = spreads[-1]
        lines.append("Spread of the rounds, interquartile range / median: median %.1f%%, "
                     "widest %.1f%% (`%s` on %s)." % (spreads[len(spreads) // 2][0] * 100,
                                                      widest[0] * 100, widest[2],
                                                      chart.head(widest[1])))
    for p in panels:
        order = stats.by_median({t: rounds.values(sample(p, t)) for t in data[p]})
        against_first = {t: found[(p, order[0], t)] for t in order[1:]}
        lines.append(fastest_line(p, stats.tie_group(order, against_first), against_first,
                                  lambda t: ns(p, t)))
        if counted.get(p):
            fewest = min((ir(p, t), t) for t in data[p] if ir(p, t) is not None)
            lines[-1] += " Fewest instructions: `%s` (%.0f)." % (fewest[1], fewest[0])
    cells = {"`%s` on %s" % (t, chart.head(p)): rounds.values(sample(p, t))
             for p in panels for t in data[p] if sample(p, t)}
    lines += stats.unfit_lines(context["others_share"], args.cpu, stats.wide_cells(cells))
    text = "\n".join(lines) + "\n"
    with open(os.path.join(out, "results.md"), "w") as f:
        f.write(text)
    sys.stdout.write(text)

    charts = [os.path.join(out, "bench.svg"), os.path.join(out, "bench.png")]
    chart.draw(report, data, panels, counted, charts)
    if args.docs:
        shutil.copyfile(charts[0], os.path.join(ROOT, "docs", "bench.svg"))
    print("wrote %s: suite.json, instructions.txt, results.md, bench.svg, bench.png%s"
          % (out, "; and docs/bench.svg" if args.docs else ""), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
