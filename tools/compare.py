#!/usr/bin/python3
"""Compares two techniques of kwsel_bench or of kwsel_scaling in paired rounds on one CPU: per
benchmark, the two medians, their ratio A/B with its 95% confidence interval and a verdict.

usage: tools/compare.py [--build DIR] [--cpu N] [--layouts K] [--rounds R] [--min-time S]
                        [--filter REGEX] A B
       tools/compare.py [--build DIR] --against DIR [--filter REGEX] [...] A [B]

A and B are techniques of one program (kwsel_bench first, then kwsel_scaling: the first that has
both and a benchmark that --filter selects). A case (scan/typical, match/first, scaling/100) is
compared when both techniques have it and --filter REGEX (default: every case) is found in the full
name of each of its two benchmarks as Google Benchmark prints it (match/kwsel_ct/first,
scaling/gperf/100), the same meaning as in tools/results.py. Each of R rounds is one process per
layout (below), pinned to CPU N, that runs every benchmark involved once, for at least S seconds
(default 0.05), in a random order. Comparing a technique with itself runs each of its benchmarks
twice per round, interleaved, as two samples.

--against DIR holds technique A of the build in --build against technique B (by default A
itself) of the build in DIR, the same program of each: every round then runs a process of each
build per layout, all in a random order, and pairs layout i of one with layout i of the other.
This is how a change is judged against another tree (main, say): --build its build, --against
the other's. Its defaults are 60 layouts of 3 rounds at 0.02 s per benchmark, which see a change
of about 10% on a line of a single key (docs/suite.md); kwsel's 12 benchmarks take about three
minutes so, the first run a few more to relink both programs.

Over K layouts (default 5; tools/lib/layouts.py): the program as built and K - 1 links of the
same objects with their code and data placed by seeds 1 to K - 1 (made in DIR/layouts the first
time; the build of --against takes seeds 1001 on, so that two builds of the same objects never
compare one link with itself; past 1000 layouts, from seed K on). Each round runs every layout once, in a random order, with one
environment whose size, drawn per round, moves the stack; R defaults to 8 there, 20 with
--layouts 1, which times the program as built alone.

Per line: the medians (ns per call; kwsel_scaling: ns per match; over layouts, the median of the
layouts' medians), A/B (below 1: A takes less time), its interval, the verdict (faster: the
interval lies below 1; slower: above; tie: it holds 1; unlike, whatever the interval, where one
technique selects a keyword on none of the line's keys and the other on some: a rejection timed
against a dispatch is no comparison of the same work), and each cell's spread (interquartile
range over median, within a layout). The intervals are bootstrapped over the paired rounds (over
layouts: Student's on the layouts' log ratios, the ratio their geometric mean; beside it the
range of the layouts' ratios, and "*" where the layouts' own intervals disagree) and
Bonferroni-corrected for the number of lines, so that all lines hold together at 95%. A line of
its own says when the run was unfit to tell: a cell's spread above 10%, or the CPU busy with
other work more than 5% of the run. Status 0 once the lines are printed. Needs taskset
(util-linux) and Debian's python3-scipy; layouts need ninja and the build tree.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402
import needs  # noqa: E402

# A build against another by default: many layouts of few rounds each, as the layouts, not the
# rounds, hold the spread (docs/suite.md: a single key's time moves by 13% between layouts of one
# build and 5% between rounds of one layout). 60 layouts of 3 rounds see a change of 10% on such
# a line in most runs; kwsel's 12 benchmarks take about three minutes so.
AGAINST_LAYOUTS, AGAINST_ROUNDS, AGAINST_MIN_TIME = 60, 3, 0.02

PROGRAMS = [("kwsel_bench", os.path.join("suite", "kwsel_bench")),
            ("kwsel_scaling", os.path.join("suite", "scaling", "kwsel_scaling"))]


def parse(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--build", metavar="DIR", default=os.path.join(ROOT, "build", "linux-x64"),
                    help="the build tree (default build/linux-x64)")
    ap.add_argument("--cpu", type=int, metavar="N",
                    help="default: of the CPUs this process may use, the idlest over a second")
    ap.add_argument("--layouts", type=int, metavar="K",
                    help="layouts of the program (default 5, with --against %d; 1: the program "
                    "as built alone)" % AGAINST_LAYOUTS)
    ap.add_argument("--rounds", type=int, metavar="R",
                    help="rounds (default 20, and 8 over layouts; with --against %d)"
                    % AGAINST_ROUNDS)
    ap.add_argument("--min-time", type=float, metavar="S",
                    help="seconds per benchmark per round (default 0.05, with --against %g)"
                    % AGAINST_MIN_TIME)
    ap.add_argument("--against", metavar="DIR",
                    help="B of the build in DIR (by default A itself): a build against another")
    cli.add_filter(ap, "; a case is compared when it selects both A's and B's benchmark")
    ap.add_argument("a", metavar="A", help="a technique, such as kwsel_ct")
    ap.add_argument("b", metavar="B", nargs="?",
                    help="the technique A is held against, such as kwsel_fn (with --against, "
                    "by default A itself)")
    args = ap.parse_args(argv)
    if args.b is None:
        if not args.against:
            ap.error("A B, or with --against A [B]")
        args.b = args.a
    if args.against:
        args.layouts = AGAINST_LAYOUTS if args.layouts is None else args.layouts
        args.rounds = AGAINST_ROUNDS if args.rounds is None else args.rounds
        args.min_time = AGAINST_MIN_TIME if args.min_time is None else args.min_time
    else:
        args.layouts = 5 if args.layouts is None else args.layouts
        args.min_time = 0.05 if args.min_time is None else args.min_time
    cli.layouts_and_rounds(ap, args)
    return args


def choose(build, a, b, regex, against=None):
    """(program name, path of A's, path of B's, [(case, name of A, name of B)]) of the first
    program that has both techniques (A in `build`, B in `against` or `build`) and a case whose
    two benchmarks --filter `regex` selects; exits with the reason otherwise."""
    import rounds
    found = []
    for program, relative in PROGRAMS:
        paths = [os.path.join(build, relative), os.path.join(against or build, relative)]
        if not all(os.access(path, os.X_OK) for path in paths):
            continue
        names = [rounds.benchmark_names(path) for path in paths]
        offered = [[name for name, _ in rounds.listed(path)] for path in paths]
        found += ["%s%s: %s" % (program, " of %s" % path if against else "", " ".join(o))
                  for path, o in zip(paths if against else paths[:1], offered)]
        if a not in offered[0] or b not in offered[1]:
            continue
        of_b = {rounds.case_of(n): n for n in names[1] if rounds.technique_of(n) == b}
        lines = [(rounds.case_of(n), n, of_b[rounds.case_of(n)]) for n in names[0]
                 if rounds.technique_of(n) == a and rounds.case_of(n) in of_b
                 and cli.selects(regex, n) and cli.selects(regex, of_b[rounds.case_of(n)])]
        if lines:
            return program, paths[0], paths[1], lines
    if not found:
        sys.exit("compare.py: no kwsel_bench or kwsel_scaling in %s: build the linux-x64 preset "
                 "with -DKWSEL_SUITE=ON" % " and ".join(dict.fromkeys([build, against or build])))
    sys.exit("compare.py: no program has both %s and %s with a case whose two benchmarks "
             "--filter %r selects; the techniques are:\n  %s" % (a, b, regex, "\n  ".join(found)))


# The seeds of the other build's layouts begin here, apart from those of the build itself.
AGAINST_SEEDS = 1001


def against_seed(count):
    """The first seed of the other build's `count` layouts: past every seed of this build's
    (1 to count - 1), so that two builds of the same objects never compare one link with
    itself, however many layouts."""
    return max(AGAINST_SEEDS, count)


def layout_processes(path, path_b, count, names_a, names_b, cpu, layouts_of):
    """[(sample, layout, program, names)] of every process a round over `count` layouts runs:
    this build's program at `path` (sample 0, with `names_a`) and, where `path_b` is another
    build's, that one's (sample 1, with `names_b`, its seeds from against_seed). `layouts_of` is
    layouts.layouts."""
    processes = [(0, i, p, names_a) for i, p in enumerate(
        layouts_of(path, count, avoid_cpu=cpu))]
    if path_b is not None:
        processes += [(1, i, p, names_b) for i, p in enumerate(
            layouts_of(path_b, count, against_seed(count), avoid_cpu=cpu))]
    return processes


def result_line(case, a, b, comparison, verdict, width, column, over):
    """The printed line of one case: both medians, A/B, its interval, the verdict, each cell's
    spread and, over layouts, the range of the layouts' ratios with "*" where their intervals
    disagree."""
    import stats
    return "%-*s %*.2f %*.2f %7.3f  %-16s %-7s %7.1f%% %7.1f%%%s" % (
        width, case, column, stats.centre(a), column, stats.centre(b), comparison.ratio,
        comparison.interval(), verdict, stats.spread(a) * 100, stats.spread(b) * 100,
        "  %.3f–%.3f%s" % (*comparison.ratio_range, " *" if comparison.disagree else "")
        if over else "")


def main(argv):
    args = parse(argv[1:])
    # The statistics need scipy: said in one line before any round runs.
    needs.require(sys.argv[0], "scipy", "numpy")
    import cpu as cpu_use
    import layouts
    import rounds
    import stats
    program, path, path_b, lines = choose(args.build, args.a, args.b, args.filter, args.against)
    cpu = cpu_use.pinned_cpu(args.cpu, "compare.py")
    twice = args.a == args.b and not args.against
    names = list(dict.fromkeys(n for _, na, nb in lines for n in (na, nb)))
    print("%s: %d benchmarks, %d rounds%s on CPU %d ..." % (
        program, len(names), args.rounds,
        " of %d layouts" % args.layouts if args.layouts > 1 else "", cpu), file=sys.stderr)
    if args.layouts == 1 and not args.against:
        report = rounds.run_rounds(path, names, cpu, args.rounds, args.min_time, twice=twice)
    else:
        try:
            if args.against:
                processes = layout_processes(path, path_b, args.layouts,
                                             [na for _, na, _ in lines],
                                             [nb for _, _, nb in lines], cpu, layouts.layouts)
            else:
                processes = layout_processes(path, None, args.layouts, names, None, cpu,
                                             layouts.layouts)
        except ValueError as e:
            sys.exit("compare.py: %s" % e)
        report = rounds.run_layout_rounds(processes, cpu, args.rounds, args.min_time,
                                          twice=twice)

    scaling = program == "kwsel_scaling"
    # kwsel_scaling times a pass over a stream: per match is what its chart and docs quote.
    value = (lambda b: rounds.ns(b) / b["keys"]) if scaling else rounds.ns
    got = rounds.samples(report, value)
    pairs = [rounds.paired(got[(na, 0)], got[(nb, 1 if twice or args.against else 0)])
             for _, na, nb in lines]
    comparisons = stats.compare_all(pairs, len(lines))
    unit = "ns per match" if scaling else "ns per call"
    share = report["context"]["others_share"]
    over = args.layouts > 1
    if args.against:
        sides = (" of %s against %s of %s" % (args.build, args.b, args.against), "",
                 " in each of %d layouts of each build (here %s; in %s %s)" % (
                     args.layouts, layouts.described(args.layouts), args.against,
                     layouts.described(args.layouts, against_seed(args.layouts))) if over else "")
    else:
        sides = (" against %s" % args.b, " (two samples of one run)" if twice else "",
                 " in each of %d layouts (%s)" % (args.layouts, layouts.described(args.layouts))
                 if over else "")
    print("%s%s%s, %s: %s, median of %d paired rounds%s on CPU %d (other work took %.1f%% of "
          "its time), at least %g s per benchmark per round, in a random order." % (
              args.a, sides[0], sides[1], program, unit, args.rounds, sides[2], cpu,
              share * 100, args.min_time))
    print("ratio: A/B of the medians%s, below 1 when A takes less time; interval: %.2f%% each "
          "(%sBonferroni for %d lines: 95%% together); spread: interquartile range over median%s."
          % (", geometric mean over the layouts" if over else "", comparisons[0].level * 100,
             "Student's over the layouts; " if over else "", len(lines),
             " within a layout; layouts: the range of their ratios, * where their intervals "
             "disagree" if over else ""))
    shares = rounds.selected_shares(report)
    verdicts = ["unlike" if rounds.unlike(shares.get(na), shares.get(nb)) else c.verdict
                for (_, na, nb), c in zip(lines, comparisons)]
    width = max(len("benchmark"), *(len(case) for case, _, _ in lines))
    heads = ["A: " + args.a, "B: " + args.b]
    column = max(12, *(len(h) for h in heads))
    print("%-*s %*s %*s %7s  %-16s %-7s %8s %8s%s" % (
        width, "benchmark", column, heads[0], column, heads[1], "A/B", "interval", "verdict",
        "spread A", "spread B", "  layouts" if over else ""))
    for (case, _, _), (a, b), c, verdict in zip(lines, pairs, comparisons, verdicts):
        print(result_line(case, a, b, c, verdict, width, column, over))
    if "unlike" in verdicts:
        print("unlike: one of the two selects a keyword on none of the line's keys and the other "
              "on some (the benchmarks' counter \"selected\"), so the line times a rejection "
              "against a dispatch: no verdict, the ratio only says what those keys cost each.")
    cells = {}
    for (case, _, _), (a, b) in zip(lines, pairs):
        cells["%s (A)" % case] = a
        cells["%s (B)" % case] = b
    for line in stats.unfit_lines(share, cpu, stats.wide_cells(cells)):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
