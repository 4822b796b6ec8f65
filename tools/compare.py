#!/usr/bin/python3
"""Compares two techniques of kwsel_bench or of kwsel_scaling in paired rounds on one CPU: per
benchmark, the two medians, their ratio A/B with its 95% confidence interval and a verdict.

usage: tools/compare.py [--build DIR] [--cpu N] [--layouts K] [--repetitions R] [--min-time S]
                        A B [REGEX]

A and B are techniques of one program (kwsel_bench first, then kwsel_scaling: the first that has
both and a benchmark REGEX selects). A benchmark is compared when both techniques have it; REGEX
is searched in its name with the technique taken out (scan/typical, match/first, scaling/100).
Each of R rounds (default 20) is one process, pinned to CPU N, that runs every benchmark involved
once, for at least S seconds (default 0.05), in a random order. Comparing a technique with itself
runs each of its benchmarks twice per round, interleaved, as two samples.

Over K layouts (default 5; tools/lib/layouts.py): the program as built and K - 1 links of the
same objects with their code and data placed by seeds 1 to K - 1 (made in DIR/layouts the first
time). Each round then runs every layout once, in a random order, with one environment whose
size, drawn per round, moves the stack; R defaults to 8 there. The ratio is the geometric mean of
the layouts' ratios, its interval Student's over the layouts, which holds the rounds' noise and
the placement's effect alike; beside it the range of the layouts' ratios, and "*" where the
layouts' own intervals disagree. --layouts 1 times the program as built alone.

Per line: the medians over the rounds (ns per call; kwsel_scaling: ns per match), A/B (below 1:
A takes less time), its interval, the verdict (faster: the interval lies below 1; slower: above;
tie: it holds 1), and each cell's spread (interquartile range over median). The intervals are
bootstrapped over the paired rounds and Bonferroni-corrected for the number of lines, so that
all lines hold together at 95%. A line of its own says when the run was unfit to tell: a cell's
spread above 10%, or the CPU busy with other work more than 5% of the run. Status 0 once the
lines are printed. Needs taskset (util-linux) and Debian's python3-scipy.
"""
import argparse
import os
import re
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, os.path.join(TOOLS, "lib"))

PROGRAMS = [("kwsel_bench", os.path.join("suite", "kwsel_bench")),
            ("kwsel_scaling", os.path.join("suite", "scaling", "kwsel_scaling"))]


def parse(argv):
    ap = argparse.ArgumentParser(
        usage=__doc__.split("\n\n")[1][len("usage: "):], description=__doc__.split("\n\n")[0],
        epilog=__doc__.split("\n\n", 2)[2], formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", metavar="DIR", default=os.path.join(ROOT, "build", "linux-x64"),
                    help="the build tree (default build/linux-x64)")
    ap.add_argument("--cpu", type=int, metavar="N",
                    help="default: of the CPUs this process may use, the idlest over a second")
    ap.add_argument("--layouts", type=int, default=5, metavar="K",
                    help="layouts of the program (default 5; 1: the program as built alone)")
    ap.add_argument("--repetitions", type=int, metavar="R",
                    help="rounds (default 20, and 8 over layouts)")
    ap.add_argument("--min-time", type=float, default=0.05, metavar="S",
                    help="seconds per benchmark per round (default 0.05)")
    ap.add_argument("a", metavar="A", help="a technique, such as kwsel_ct")
    ap.add_argument("b", metavar="B", help="the technique A is held against, such as kwsel_fn")
    ap.add_argument("regex", metavar="REGEX", nargs="?", default="",
                    help="which benchmarks, such as ^match/ (default: all that both have)")
    args = ap.parse_args(argv)
    if args.layouts < 1:
        ap.error("--layouts: at least 1, the program as built")
    if args.repetitions is None:
        args.repetitions = 20 if args.layouts == 1 else 8
    if args.repetitions < 2:
        ap.error("--repetitions: at least 2 rounds, to pair")
    return args


def choose(build, a, b, regex):
    """(program name, path, [(case, name of A, name of B)]) of the first program that has both
    techniques and a common benchmark REGEX selects; exits with the reason otherwise."""
    import rounds
    found = []
    for program, relative in PROGRAMS:
        path = os.path.join(build, relative)
        if not os.access(path, os.X_OK):
            continue
        names = rounds.benchmark_names(path)
        offered = [name for name, _ in rounds.listed(path)]
        found.append("%s: %s" % (program, " ".join(offered)))
        if a not in offered or b not in offered:
            continue
        of_b = {rounds.case_of(n): n for n in names if rounds.technique_of(n) == b}
        lines = [(rounds.case_of(n), n, of_b[rounds.case_of(n)]) for n in names
                 if rounds.technique_of(n) == a and rounds.case_of(n) in of_b
                 and re.search(regex, rounds.case_of(n))]
        if lines:
            return program, path, lines
    if not found:
        sys.exit("compare.py: no kwsel_bench or kwsel_scaling in %s: build the linux-x64 preset "
                 "with -DKWSEL_SUITE=ON" % build)
    sys.exit("compare.py: no program has both %s and %s with a benchmark that %r selects; the "
             "techniques are:\n  %s" % (a, b, regex, "\n  ".join(found)))


def main(argv):
    args = parse(argv)
    import layouts
    import rounds
    import stats
    try:
        re.compile(args.regex)
    except re.error as e:
        sys.exit("compare.py: REGEX %r: %s" % (args.regex, e))
    program, path, lines = choose(args.build, args.a, args.b, args.regex)
    cpu = rounds.pinned_cpu(args.cpu, "compare.py")
    twice = args.a == args.b
    names = list(dict.fromkeys(n for _, na, nb in lines for n in (na, nb)))
    print("%s: %d benchmarks, %d rounds%s on CPU %d ..." % (
        program, len(names), args.repetitions,
        " of %d layouts" % args.layouts if args.layouts > 1 else "", cpu), file=sys.stderr)
    if args.layouts == 1:
        report = rounds.run_rounds(path, names, cpu, args.repetitions, args.min_time, twice=twice)
    else:
        try:
            paths = layouts.layouts(path, args.layouts, avoid_cpu=cpu)
        except ValueError as e:
            sys.exit("compare.py: %s" % e)
        report = rounds.run_layout_rounds([(0, i, p, names) for i, p in enumerate(paths)], cpu,
                                          args.repetitions, args.min_time, twice=twice)

    scaling = program == "kwsel_scaling"
    # kwsel_scaling times a pass over a stream: per match is what its chart and docs quote.
    value = (lambda b: rounds.ns(b) / b["keys"]) if scaling else rounds.ns
    got = rounds.samples(report, value)
    pairs = [rounds.paired(got[(na, 0)], got[(nb, 1 if twice else 0)]) for _, na, nb in lines]
    comparisons = stats.compare_all(pairs, len(lines))
    unit = "ns per match" if scaling else "ns per call"
    share = report["context"]["others_share"]
    over = args.layouts > 1
    print("%s against %s%s, %s: %s, median of %d paired rounds%s on CPU %d (other work took "
          "%.1f%% of its time), at least %g s per benchmark per round, in a random order." % (
              args.a, args.b, " (two samples of one run)" if twice else "", program, unit,
              args.repetitions, " in each of %d layouts (%s)" % (
                  args.layouts, layouts.described(args.layouts)) if over else "",
              cpu, share * 100, args.min_time))
    print("ratio: A/B of the medians%s, below 1 when A takes less time; interval: %.2f%% each "
          "(%sBonferroni for %d lines: 95%% together); spread: interquartile range over median%s."
          % (", geometric mean over the layouts" if over else "", comparisons[0].level * 100,
             "Student's over the layouts; " if over else "", len(lines),
             " within a layout; layouts: the range of their ratios, * where their intervals "
             "disagree" if over else ""))
    width = max(len("benchmark"), *(len(case) for case, _, _ in lines))
    heads = ["A: " + args.a, "B: " + args.b]
    column = max(12, *(len(h) for h in heads))
    print("%-*s %*s %*s %7s  %-16s %-7s %8s %8s%s" % (
        width, "benchmark", column, heads[0], column, heads[1], "A/B", "interval", "verdict",
        "spread A", "spread B", "  layouts" if over else ""))
    for (case, _, _), (a, b), c in zip(lines, pairs, comparisons):
        print("%-*s %*.2f %*.2f %7.3f  %-16s %-7s %7.1f%% %7.1f%%%s" % (
            width, case, column, stats.centre(a), column, stats.centre(b), c.ratio,
            c.interval(), c.verdict, stats.spread(a) * 100, stats.spread(b) * 100,
            "  %.3f–%.3f%s" % (*c.spread, " *" if c.disagree else "") if over else ""))
    cells = {}
    for (case, _, _), (a, b) in zip(lines, pairs):
        cells["%s (A)" % case] = a
        cells["%s (B)" % case] = b
    for line in stats.unfit_lines(share, cpu, stats.wide_cells(cells)):
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
