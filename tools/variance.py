#!/usr/bin/python3
"""Where the spread of a run over layouts lies: per line, each technique's time over a reference's
(the log ratios of paired rounds), how much it varies between layouts and how much between the
rounds of one layout, and the interval a run of other layouts and rounds is expected to give it.

usage: tools/variance.py [--reference T | --own] [--filter REGEX] [--layouts K] [--rounds R]
                         [--lines M] [--show N] SUITE_JSON

SUITE_JSON is the suite.json of a run of tools/results.py over two layouts or more, of two
rounds or more each. For every benchmark --filter selects (default: all) whose case the
reference T (default _tcscmp) has too (with --own: every benchmark, its own log times, as two builds'
layouts of it are compared by tools/compare.py --against), the line prints the standard deviation of the layouts' log
ratios of medians, its between-layout and within-layout parts (the one-way random-effects
estimates of tools/lib/stats.py's layout_variance, as standard deviations), and the factor that
the interval of K layouts of R rounds each (default: the run's own) corrected for M lines
(default: the lines printed; with --own, of two builds' layouts each of that spread) is expected to reach above and below its ratio. The N lines of the
widest between-layout part are printed (default 10), after a line of the medians and maxima over
all of them. Needs Debian's python3-scipy.
"""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402
import needs  # noqa: E402
import rounds  # noqa: E402


def parse(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--reference", metavar="T", default="_tcscmp")
    ap.add_argument("--own", action="store_true",
                    help="each benchmark's own times, not its ratio to the reference's")
    cli.add_filter(ap)
    ap.add_argument("--layouts", type=int, metavar="K")
    ap.add_argument("--rounds", type=int, metavar="R")
    ap.add_argument("--lines", type=int, metavar="M")
    ap.add_argument("--show", type=int, metavar="N", default=10)
    ap.add_argument("suite", metavar="SUITE_JSON")
    return ap.parse_args(argv[1:])


def components(report, reference, regex):
    """[(sd of the layouts' log ratios, between, within, benchmark)] of every benchmark `regex`
    selects against `reference`'s of its case (None: of its own log times), over the report's
    layouts (variances of logs)."""
    import numpy
    import stats
    got = rounds.samples(report)
    found = []
    for (name, _), sample in sorted(got.items()):
        kind, technique, case = name.split("/", 2)
        base = got.get(("%s/%s/%s" % (kind, reference, case), 0)) if reference else None
        if reference and (technique == reference or base is None) \
                or not cli.selects(regex, name):
            continue
        if base is None:  # a ratio to 1: the cell's own times
            base = {k: 1.0 for k in sample}
        a, b = rounds.paired(sample, base)
        if not stats.over_layouts(a):
            sys.exit("variance.py: %s holds one layout; a run over two or more is wanted"
                     % name)
        logs = [numpy.log(x) - numpy.log(y) for x, y in zip(a, b)]
        ratios = [math.log(numpy.median(x) / numpy.median(y)) for x, y in zip(a, b)]
        between, within = stats.layout_variance(logs)
        found.append((float(numpy.std(ratios, ddof=1)), between, within, name))
    return found


def main(argv):
    args = parse(argv)
    needs.require(argv[0], "scipy", "numpy")
    import numpy
    import stats
    with open(args.suite) as f:
        report = json.load(f)
    found = components(report, None if args.own else args.reference, args.filter)
    if not found:
        sys.exit("variance.py: no benchmark of %s selected against %s" % (args.suite,
                                                                         args.reference))
    context = report["context"]
    layouts = args.layouts or context.get("layouts", 1)
    per_layout = args.rounds or context.get("rounds", 1)
    lines = args.lines or len(found)
    print("%s: %d lines %s, from %d layouts of %d rounds; expected for %d layouts of %d "
          "rounds, corrected for %d lines." % (args.suite, len(found), "of their own times" if args.own
                                               else "against " + args.reference,
                                               context.get("layouts", 1), context.get("rounds", 1),
                                               layouts, per_layout, lines))

    def factor(between, within):
        # Two builds' layouts, each placed apart: the ratio of two such times varies twice over.
        twice = 2 if args.own else 1
        return stats.interval_factor(twice * between, twice * within, layouts, per_layout, lines)

    sds = numpy.array([[sd, math.sqrt(b), math.sqrt(w), factor(b, w)] for sd, b, w, _ in found])
    print("standard deviations of log ratios: the layouts' ratios median %.3f, max %.3f; "
          "between layouts median %.3f, max %.3f; within a layout median %.3f, max %.3f; "
          "expected interval factor median %.3f, max %.3f" % (
              numpy.median(sds[:, 0]), sds[:, 0].max(), numpy.median(sds[:, 1]), sds[:, 1].max(),
              numpy.median(sds[:, 2]), sds[:, 2].max(), numpy.median(sds[:, 3]),
              sds[:, 3].max()))
    width = max(len("benchmark"), *(len(name) for _, _, _, name in found))
    print("%-*s %8s %8s %8s %8s" % (width, "benchmark", "layouts", "between", "within",
                                    "factor"))
    for sd, between, within, name in sorted(found, key=lambda f: -f[1])[:args.show]:
        print("%-*s %8.3f %8.3f %8.3f %8.3f" % (width, name, sd, math.sqrt(between),
                                                math.sqrt(within), factor(between, within)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
