#!/usr/bin/python3
"""The results: kwsel_bench in paired rounds pinned to one CPU, the instructions per call counted by
callgrind, the tables of docs/results.md and the README and the chart, all from the code as it is
built.

usage: tools/results.py [--build DIR] [--out DIR] [--cpu N] [--min-time S] [--layouts K]
                        [--rounds R] [--filter REGEX] [--docs [--allow-unfit]]
       tools/results.py [--build DIR] [--out DIR] --counts-only

Runs the benchmarks --filter REGEX selects (default: all; REGEX is searched in each benchmark's
full name as Google Benchmark prints it, match/kwsel/first, as in tools/compare.py) in R rounds
(default 3), each one process per layout of kwsel_bench (K, default 64: the program
as built and relinked with seeds 1 to K - 1, tools/lib/layouts.py) that runs every benchmark once
for at least S seconds (default 0.03) in a random order, and compares the techniques with the
statistics of tools/lib/stats.py, over the layouts (--layouts 1: over the rounds of the program
as built, 20 by default): every time ratio carries its 95% interval, Bonferroni-corrected for
all the intervals the output rests on (one family: per column each technique's time over
`_tcscmp`'s and over `kwsel`'s, and the fastest against each other technique ranked there, its
size fixed by the benchmarks run and what each selects, whichever comes out fastest); every cell its spread (interquartile range over median); a
technique is called fastest on a column only where its interval against each other excludes 1,
else the group that ties is named, and only among the techniques that select a keyword on some
of the column's keys where any does (the benchmarks' counter "selected"; a rejection is not the
work of a dispatch, and those that reject every key are named apart); a line says when the run was unfit to tell (a cell's spread
above 10%, or the CPU busy with other work for more than 5% of the run).

Writes into --out (default DIR/results, in the build tree): suite.json (every round's runs, in
Google Benchmark's JSON form with the round of each), instructions.txt (the counts, in the format
of suite/gate/instructions.txt), results.md (what it prints) and the chart as bench.svg and
bench.png (drawn by tools/charts/chart.py from those files). Prints, in Markdown, the run's
description (date, compiler, CPU), the tables of ns per call, of spread, of the layouts' spread
and of instructions per call (counted on the program as built), and the ratios to `_tcscmp` and
to `kwsel`. Only --docs writes into the source tree, each between its page's markers: the tables
and the fastest of each column into docs/results.md, the short table of kwsel's forms against
the baseline and the fastest peer into README.md, and the chart as docs/bench.svg. It writes them
from a run fit to tell only: it refuses at once a CPU that others already take (over a second
before the run), and after the run one the run found unfit; then it says why, writes its files
into --out alone and ends with status 4. With --allow-unfit it writes the pages anyway, and each
page then says that it was so written and why the run was unfit.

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
import shutil
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import bench_figures as figures_of  # noqa: E402
import cli  # noqa: E402
import cpu  # noqa: E402
import instruction_counts  # noqa: E402
import layouts  # noqa: E402
import needs  # noqa: E402
import pages  # noqa: E402
import rounds  # noqa: E402

CHART = os.path.join(ROOT, "tools", "charts", "chart.py")
# What --docs writes, each between its page's two markers: the full tables in docs/results.md,
# the short table of kwsel's forms in the README.
RESULTS_PAGE = os.path.join(ROOT, "docs", "results.md")
TABLES_BEGIN = "<!-- the tables: written by tools/results.py --docs -->"
TABLES_END = "<!-- end of the tables -->"
README = os.path.join(ROOT, "README.md")
SUMMARY_BEGIN = "<!-- kwsel's forms against the baseline: written by tools/results.py --docs -->"
SUMMARY_END = "<!-- end of kwsel's forms against the baseline -->"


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
                    figures_of.head(panel), ", ".join("`%s`" % t for t in group), ns(first),
                    max(ns(t) for t in group), first))
    if not against_first:
        return "Fastest on %s: `%s` (%.1f ns), alone." % (figures_of.head(panel), first, ns(first))
    runner_up = max(against_first, key=lambda t: against_first[t].ratio)
    c = against_first[runner_up]
    return ("Fastest on %s: `%s` (%.1f ns), ahead of the runner-up `%s` (%.1f ns): ratio %s." % (
        figures_of.head(panel), first, ns(first), runner_up, ns(runner_up), c.text()))


def time_ratio(found, panel, technique, reference):
    """The cell of `technique`'s time over `reference`'s on `panel`, or None where the run holds
    no such interval."""
    c = found.get((panel, technique, reference))
    return ratio_cell(c) if c is not None else None


def fastest_peer(panel, peers, ns, found):
    """The cell of the peer with the least median on `panel`: its name and its time over
    `_tcscmp`'s."""
    timed = [(ns(panel, t), t) for t in peers if ns(panel, t) is not None]
    if not timed:
        return None
    best = min(timed)[1]
    ratio = time_ratio(found, panel, best, "_tcscmp")
    return "`%s` %s" % (best, ratio) if ratio else "`%s`" % best


def summary_table(run, panels, forms, ratio, baseline_ns, best_peer):
    """The README's short table of the run `run` (its date and CPU): per panel the baseline's ns
    per call, then each of kwsel's forms and the fastest peer as time over the baseline's, with
    its interval. A panel the baseline has no time on (the keys of varied case, which it does not
    take) has no ratio to show: it is left out, and a sentence under the table says so."""
    left_out = [p for p in panels if baseline_ns(p) is None]
    panels = [p for p in panels if p not in left_out]
    lines = figures_of.markdown_table("ns / `_tcscmp`'s", panels, ratio, forms).split("\n")
    lines.insert(2, "| `_tcscmp`, ns per call | %s |" % " | ".join(
        baseline_ns(p) or "" for p in panels))
    lines.append("| the fastest peer | %s |" % " | ".join(best_peer(p) or "" for p in panels))
    return ("From the run of %s: time per call over the baseline `_tcscmp`'s (below 1: faster) "
            "with its interval, all the run's intervals holding together at 95%% (in italics a "
            "tie: the interval holds 1; `*` where the layouts' own intervals disagree), for "
            "kwsel's forms and for the peer with the least median in each column (of those that "
            "select a keyword on some of its keys, where any does); the first row is the "
            "baseline's own time.\n\n" % run + "\n".join(lines) + (
                "\n\nNot shown: %s, where the baseline, which compares in one case only, has no "
                "time; the techniques that take either case are held to each other there in "
                "[docs/results.md](docs/results.md)." % ", ".join(
                    figures_of.head(p) for p in left_out) if left_out else ""))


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
    return figures_of.markdown_table(title, panels, cell, techniques)


def counts_only(program, bench, out):
    """Counts the instructions per call and prints their table: the standard library alone."""
    counts_file = count_instructions(program, bench, out)
    counted = figures_of.read_instructions(counts_file)
    panels = []  # in the order kwsel_bench registers them, as the full run prints them
    for name in rounds.benchmark_names(bench):
        kind, _, case = name.split("/")[:3]
        if (kind, case) in counted and (kind, case) not in panels:
            panels.append((kind, case))
    techniques = [name for name, _ in rounds.listed(bench)]
    print(figures_of.markdown_table("instructions per call", panels,
                               lambda p, t: "%.0f" % counted[p][t] if t in counted[p] else None,
                               techniques))
    print("wrote %s" % counts_file, file=sys.stderr)
    return 0


# Many layouts of few rounds: the layouts hold the spread (docs/suite.md). 64 layouts of 3
# rounds of every benchmark for 0.03 s take about 37 minutes of the pinned CPU, and the whole
# command about 45.
LAYOUTS, ROUNDS_PER_LAYOUT = 64, 3


def parse(argv):
    """The command line `argv` (the script's path first, as sys.argv holds it)."""
    ap = cli.parser(__doc__)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "linux-x64"))
    ap.add_argument("--out", help="where the files go (default BUILD/results)")
    ap.add_argument("--cpu", type=int,
                    help="default: of the CPUs this process may use, the idlest over a second")
    # Each process also finds each benchmark's iteration count anew, so a round costs about twice
    # its timed seconds.
    ap.add_argument("--min-time", type=float, default=0.03,
                    help="seconds per benchmark per round (default 0.03)")
    ap.add_argument("--layouts", type=int, default=LAYOUTS,
                    help="layouts of kwsel_bench (default %d; 1: the program as built alone)"
                    % LAYOUTS)
    ap.add_argument("--rounds", type=int,
                    help="rounds (default %d over layouts, 20 with --layouts 1)"
                    % ROUNDS_PER_LAYOUT)
    cli.add_filter(ap, " (--counts-only counts every benchmark)")
    ap.add_argument("--docs", action="store_true",
                    help="also write the tables into docs/results.md, the short table of "
                    "kwsel's forms into the README and the chart as docs/bench.svg, from a run "
                    "fit to tell only")
    ap.add_argument("--allow-unfit", action="store_true",
                    help="with --docs: write the pages from a run unfit to tell too, each page "
                    "then saying so and why")
    ap.add_argument("--counts-only", action="store_true",
                    help="count the instructions alone: no timing, no chart")
    args = ap.parse_args(argv[1:])
    if args.rounds is None and args.layouts > 1:
        args.rounds = ROUNDS_PER_LAYOUT
    if args.allow_unfit and not args.docs:
        ap.error("--allow-unfit goes with --docs")
    if not args.counts_only:
        needs.require(argv[0], "matplotlib", "scipy")
    cli.layouts_and_rounds(ap, args)
    return args


REFUSED = 4  # the status of --docs that wrote no page


def publication(others_share, cpu_number, cells, allow_unfit):
    """What --docs may do with a run whose pinned CPU others took `others_share` of and whose
    cells are {name: sample}: (whether the pages are written, the lines that say why not, or,
    written with --allow-unfit, the note each page then carries). None for the share: not
    measured."""
    import stats
    unfit = stats.unfit_lines(others_share, cpu_number, stats.wide_cells(cells))
    if not unfit:
        return True, []
    if allow_unfit:
        return True, ["Written by `tools/results.py --docs --allow-unfit` from a run the command "
                      "called unfit to tell: %s" % " ".join(
                          line[len("Unfit to tell: "):] for line in unfit)]
    return False, unfit + ["results.py: --docs writes no page from a run unfit to tell "
                           "(--allow-unfit writes them anyway, each page saying so)."]


def refuse_a_busy_cpu(args):
    """Before an hour's run for --docs: ends the script when others already take more of the
    pinned CPU over one second than a fit run allows them, as the run would be refused."""
    watch = cpu.CpuWatch(args.cpu).start()
    time.sleep(1)
    share = watch.stop()
    write, _ = publication(share, args.cpu, {}, args.allow_unfit)
    if not write:
        print("results.py: others took %.0f%% of CPU %d over a second before the run: --docs "
              "writes no page from a busy CPU (choose another with --cpu, or write them anyway "
              "with --allow-unfit, each page saying so)." % (share * 100, args.cpu),
              file=sys.stderr)
        sys.exit(REFUSED)


def timed_rounds(args, bench, names, model, date):
    """The merged report of the run's rounds, written as OUT/suite.json."""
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
    with open(os.path.join(args.out, "suite.json"), "w") as f:
        json.dump(report, f, indent=1)
    return report


def count_instructions(program, bench, out):
    """Counts the instructions per call into OUT/instructions.txt; its path."""
    counts_file = os.path.join(out, "instructions.txt")
    with open(counts_file, "w") as f:
        f.write(instruction_counts.format_table(instruction_counts.count(program, bench)))
    return counts_file


def run_figures(report, counts_file):
    """The record the tables are written from: the report's medians by panel, the panels and
    techniques in their order, every cell's rounds, the counted instructions, and the share of
    its keys each benchmark selects a keyword on."""
    data = figures_of.figures(report)
    panels = figures_of.panels_of(report)
    return {
        "report": report, "data": data, "panels": panels,
        "techniques": [t for t in figures_of.techniques_of(report)
                       if any(t in data[p] for p in panels)],
        "by_round": rounds.samples(report),
        "counted": figures_of.read_instructions(counts_file),
        "shares": rounds.selected_shares(report),
    }


def sample(run, p, t):
    """The rounds of technique `t` on panel `p` (one list per layout over layouts), or None."""
    return run["by_round"].get(("%s/%s/%s" % (p[0], t, p[1]), 0))


def ns(run, p, t):
    return run["data"][p][t]["median"] if t in run["data"][p] else None


def ir(run, p, t):
    return run["counted"].get(p, {}).get(t)


def ranked(run, p):
    """The techniques a fastest of panel `p` is named among: those that select a keyword on some
    of its keys, where any does (a rejection is not the same work as a dispatch:
    tools/compare.py's "unlike")."""
    names = {"%s/%s/%s" % (p[0], t, p[1]): t for t in run["data"][p]}
    return [names[n] for n in rounds.dispatching(run["shares"], list(names))]


def references(run):
    return [r for r in ("_tcscmp", "kwsel") if r in run["techniques"]]


def interval_family(run):
    """The intervals the output rests on, as one family, and its size: per panel each
    technique's time over each reference's (the two tables of ratios), and the fastest against
    each other technique it is ranked among. Which technique is fastest comes from the run, but
    how many comparisons that makes does not: the size is fixed by the benchmarks run and what
    each selects, so a comparison that is also a cell of a table (the fastest against a
    reference) is computed once and counted twice. ({(panel, A, B): (rounds of A, rounds of
    B)}, size)."""
    import stats
    jobs = {}
    size = 0
    for p in run["panels"]:
        for reference in references(run):
            for t in run["data"][p]:
                if t != reference and sample(run, p, reference) and sample(run, p, t):
                    jobs[(p, t, reference)] = rounds.paired(sample(run, p, t),
                                                            sample(run, p, reference))
                    size += 1
        order = stats.by_median({t: rounds.values(sample(run, p, t)) for t in ranked(run, p)})
        for t in order[1:]:
            jobs[(p, order[0], t)] = rounds.paired(sample(run, p, order[0]), sample(run, p, t))
            size += 1
    return jobs, size


def description(args, run, model, date):
    """The run in words: when, where, how many rounds of which layouts."""
    context = run["report"]["context"]
    over = args.layouts > 1
    return (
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
            "place) drawn anew" if over else ""))


def page_tables(args, run, found, level, size):
    """The tables docs/results.md carries, with the paragraph that says what their figures are."""
    import stats
    panels, techniques, data = run["panels"], run["techniques"], run["data"]

    def cells_of(value):
        return lambda p, t: value(p, t) if sample(run, p, t) else None

    tables = [
        figures_of.ns_table(data, panels, techniques),
        figures_of.markdown_table("spread, %", panels, cells_of(
            lambda p, t: "%.1f" % (stats.spread(rounds.values(sample(run, p, t))) * 100)),
            techniques),
    ]
    over = args.layouts > 1
    if over:
        tables.append(figures_of.markdown_table("layouts' max / min", panels, cells_of(
            lambda p, t: "%.2f" % layout_spread(rounds.values(sample(run, p, t)))), techniques))
    tables += [
        figures_of.markdown_table(
            "instructions per call", panels,
            lambda p, t: "%.0f" % ir(run, p, t) if ir(run, p, t) is not None else None,
            techniques),
        ("Time ratios: the geometric mean of the layouts' ratios of medians, and in brackets its "
         "interval, Student's over the %d layouts' log ratios (each layout's rounds paired) at "
         "%.4f%% each (Bonferroni for the %d intervals this output rests on: 95%% together); in "
         "italics a tie, an interval that holds 1; * where the layouts' own intervals disagree "
         "(one faster, another slower or tie). Spread: interquartile range over median of a "
         "cell's rounds, each over its layout's median. Layouts' max / min: of a cell's "
         "per-layout medians. Instructions: counted on the program as built." % (
             args.layouts, level * 100, size) if over else
         "Time ratios: the ratio of the medians, and in brackets its interval, bootstrapped over "
         "the paired rounds at %.4f%% each (Bonferroni for the %d intervals this output rests "
         "on: 95%% together); in italics a tie, an interval that holds 1. Spread: interquartile "
         "range over median of a cell's rounds." % (level * 100, size)),
    ]
    for reference in references(run):
        tables.append(figures_of.markdown_table(
            "ns / `%s`'s" % reference, panels,
            lambda p, t: time_ratio(found, p, t, reference)
            or ("1" if t == reference and t in data[p] else None), techniques))
    return tables


def instruction_ratio_tables(run):
    return [ratio_table("instructions / `%s`'s" % reference, run["panels"],
                        lambda p, t: ir(run, p, t), run["techniques"], reference=reference)
            for reference in references(run)]


def spread_lines(run):
    """The median and the widest spread of the run's cells, in one line."""
    import stats
    spreads = sorted((stats.spread(rounds.values(sample(run, p, t))), p, t)
                     for p in run["panels"] for t in run["data"][p] if sample(run, p, t))
    if not spreads:
        return []
    widest = spreads[-1]
    return ["Spread of the rounds, interquartile range / median: median %.1f%%, widest %.1f%% "
            "(`%s` on %s)." % (spreads[len(spreads) // 2][0] * 100, widest[0] * 100, widest[2],
                               figures_of.head(widest[1]))]


def fastest_lines(run, found):
    """Per panel, what the intervals support about its fastest technique, the techniques not
    ranked there and the fewest instructions."""
    import stats
    lines = []
    for p in run["panels"]:
        order = stats.by_median({t: rounds.values(sample(run, p, t)) for t in ranked(run, p)})
        against_first = {t: found[(p, order[0], t)] for t in order[1:]}
        line = fastest_line(p, stats.tie_group(order, against_first), against_first,
                            lambda t: ns(run, p, t))
        left_out = [t for t in run["data"][p] if t not in order]
        if left_out:
            line += " Not ranked, as they select none of its keys: %s." % ", ".join(
                "`%s`" % t for t in left_out)
        if run["counted"].get(p):
            least = min((ir(run, p, t), t) for t in run["data"][p] if ir(run, p, t) is not None)
            line += " Fewest instructions: `%s` (%.0f)." % (least[1], least[0])
        lines.append(line)
    return lines


def cells(run):
    """{a cell's name in words: its rounds}, as the unfit lines name them."""
    return {"`%s` on %s" % (t, figures_of.head(p)): rounds.values(sample(run, p, t))
            for p in run["panels"] for t in run["data"][p] if sample(run, p, t)}


def write_pages(args, run, found, tables, fastest, note, model, date):
    """--docs: the chart, docs/results.md's tables and the README's short table, each with the
    note of a run written with --allow-unfit."""
    over = args.layouts > 1
    shutil.copyfile(os.path.join(args.out, "bench.svg"), os.path.join(ROOT, "docs", "bench.svg"))
    pages.write_between(RESULTS_PAGE, TABLES_BEGIN, TABLES_END, "\n\n".join(
        note + tables + [
            "![ns per call by technique and workload, with instructions per call](bench.svg)",
            "What the intervals%s let this run say, column by column (`tools/results.py` prints "
            "these lines; \"fewest instructions\" is exact):" % (" over layouts" if over else ""),
            "\n".join("- " + line for line in fastest)]))
    report, panels, techniques = run["report"], run["panels"], run["techniques"]
    forms = [t for t in techniques if rounds.family_of(report, t) in (
        rounds.WALKING_FORM, rounds.COMPILED_FORM)]
    peers = [t for t in techniques if rounds.family_of(report, t) == rounds.PEER]
    pages.write_between(README, SUMMARY_BEGIN, SUMMARY_END, "\n\n".join(note + [summary_table(
        "`tools/results.py` on %s, CPU %d (%s)" % (date, args.cpu, model), panels, forms,
        lambda p, t: time_ratio(found, p, t, "_tcscmp"),
        lambda p: "%.1f" % ns(run, p, "_tcscmp") if ns(run, p, "_tcscmp") is not None else None,
        lambda p: fastest_peer(p, [t for t in peers if t in ranked(run, p)],
                               lambda p_, t: ns(run, p_, t), found))]))


def main(argv):
    args = parse(argv)
    program, bench = cli.built_programs(args.build)
    args.cpu = cpu.pinned_cpu(args.cpu, "results.py")
    names = [n for n in rounds.benchmark_names(bench) if cli.selects(args.filter, n)]
    if not names:
        sys.exit("no benchmark of kwsel_bench matches %r" % args.filter)
    args.out = args.out or os.path.join(args.build, "results")
    os.makedirs(args.out, exist_ok=True)
    if args.counts_only:
        return counts_only(program, bench, args.out)
    if args.docs:
        refuse_a_busy_cpu(args)

    import stats

    model = cpu_model()
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    report = timed_rounds(args, bench, names, model, date)
    print("callgrind: instructions per call ...", file=sys.stderr)
    counts_file = count_instructions(program, bench, args.out)
    run = run_figures(report, counts_file)

    jobs, size = interval_family(run)
    print("intervals: %d comparisons, a family of %d ..." % (len(jobs), size), file=sys.stderr)
    found = dict(zip(jobs, stats.compare_all(list(jobs.values()), size)))
    # The level stated is the one the intervals were computed at.
    level = next(iter(found.values())).level if found else stats.per_line_level(size)
    tables = page_tables(args, run, found, level, size)
    fastest = fastest_lines(run, found)
    share = report["context"]["others_share"]
    unfit = stats.unfit_lines(share, args.cpu, stats.wide_cells(cells(run)))
    text = "\n\n".join([description(args, run, model, date)] + tables
                       + instruction_ratio_tables(run)) + "\n\n" + "\n".join(
                           spread_lines(run) + fastest + unfit) + "\n"
    with open(os.path.join(args.out, "results.md"), "w") as f:
        f.write(text)
    sys.stdout.write(text)

    charts = [os.path.join(args.out, "bench.svg"), os.path.join(args.out, "bench.png")]
    # The chart is chart.py's, drawn from the files just written, as anyone would draw it.
    rounds.output([sys.executable, CHART, os.path.join(args.out, "suite.json"), charts[0],
                   counts_file, "--also", charts[1]])
    written = ""
    if args.docs:
        write, lines = publication(share, args.cpu, cells(run), args.allow_unfit)
        if not write:
            print("\n".join(lines), file=sys.stderr)
            print("wrote %s: suite.json, instructions.txt, results.md, bench.svg, bench.png; no "
                  "page" % args.out, file=sys.stderr)
            return REFUSED
        write_pages(args, run, found, tables, fastest, lines, model, date)
        written = "; and docs/bench.svg, docs/results.md's tables, the README's short table"
    print("wrote %s: suite.json, instructions.txt, results.md, bench.svg, bench.png%s"
          % (args.out, written), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
