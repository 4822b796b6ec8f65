"""The one way the project's scripts read their command line: argparse, fed by the script's
docstring. Its usage paragraph (the one that starts "usage:", wherever it stands) is argparse's
usage, so an error names the forms a reader of the source sees, and the other paragraphs are the
help's description as written, so --help shows the whole documentation.

Every script is written the same way around it. It finds this folder from its own path, ROOT
being the checkout:
    ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ...))
    sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
and its one entry is `main(argv)`, argv as sys.argv holds it (the script's path first, which
needs.require names the script by), run as `sys.exit(main(sys.argv))`.
"""
import argparse
import os
import re
import sys


def parser(doc):
    """An ArgumentParser whose usage and help come from `doc`."""
    paragraphs = doc.strip().split("\n\n")
    usage = [p for p in paragraphs if p.lstrip().startswith("usage:")]
    return argparse.ArgumentParser(
        usage=usage[0].lstrip()[len("usage:"):].strip() if usage else None,
        description="\n\n".join(p for p in paragraphs if p not in usage),
        formatter_class=argparse.RawDescriptionHelpFormatter)


def layouts_and_rounds(ap, args):
    """--layouts and --rounds as the timing scripts take them: at least one layout (1: the program
    as built alone), at least 2 rounds to pair, by default 20 of the program as built and 8 over
    layouts (each round then runs every layout)."""
    if args.layouts < 1:
        ap.error("--layouts: at least 1, the program as built")
    if args.rounds is None:
        args.rounds = 20 if args.layouts == 1 else 8
    if args.rounds < 2:
        ap.error("--rounds: at least 2 rounds, to pair")


def callgrind_program_and_jobs(doc, program, argv):
    """The arguments of a script that counts with callgrind over one program, `doc`'s usage
    `SCRIPT PROGRAM [JOBS]`: (the program, how many runs at a time, by default the CPUs this
    process may use)."""
    ap = parser(doc)
    ap.add_argument("program", metavar=program)
    ap.add_argument("jobs", metavar="JOBS", type=int, nargs="?",
                    default=len(os.sched_getaffinity(0)))
    args = ap.parse_args(argv)
    if args.jobs < 1:
        ap.error("JOBS: at least 1")
    return args.program, args.jobs


# The one meaning of --filter in every script that selects benchmarks.
FILTER_HELP = ("which benchmarks: a regular expression searched in each benchmark's full name as "
               "Google Benchmark prints it (kind/technique/case, such as match/kwsel/first or "
               "scaling/gperf/100); default: all")


def _regex(text):
    try:
        re.compile(text)
    except re.error as e:
        raise argparse.ArgumentTypeError("%r: %s" % (text, e))
    return text


def add_filter(ap, extra=""):
    """--filter REGEX, as every script that selects benchmarks takes it (see selects)."""
    ap.add_argument("--filter", metavar="REGEX", default="", type=_regex,
                    help=FILTER_HELP + extra)


def selects(regex, name):
    """Whether --filter `regex` selects the benchmark of full name `name`."""
    return re.search(regex, name) is not None


def built_programs(build, program=None, bench=None):
    """(kwsel64, kwsel_bench) of the build tree `build` (either given instead by its path); ends
    the script with what to build when one is missing."""
    paths = (program or os.path.join(build, "kwsel64"),
             bench or os.path.join(build, "suite", "kwsel_bench"))
    for path in paths:
        if not os.access(path, os.X_OK):
            sys.exit("%s not found: build the linux-x64 preset with -DKWSEL_SUITE=ON" % path)
    return paths
