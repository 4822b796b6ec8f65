#!/usr/bin/python3
"""Counts the instructions of one workload call of each keyword-matching form in kwsel64 and in
the straight implementation beside this script, on the same argument vector.

usage: suite/gate/straight/straight_comparison.py [--check] [PROGRAM [LOOPS [WORK_DIR]]]

  PROGRAM   kwsel64 (default build/linux-x64/kwsel64)
  LOOPS     calls per workload (default 1000)
  WORK_DIR  where straight.c is built with `$CC -O2` (CC defaults to gcc; default build/straight)
  --check   end with status 1 when any form of PROGRAM costs more than the straight one

Prints per form both counts and their ratio. A workload call's figure is the inclusive cost of
its scan_* function divided by its calls. Each program runs twice, LOOPS and twice LOOPS calls
per workload: the difference is the cost of LOOPS calls in the steady state, without what only
the first call pays. Both scan the same vector: the program's path, the work line and kwsel64's
own options (the straight program takes the loop count from them too). The counts go through
tools/lib/callgrind.py, the project's one way to count, in its fixed environment. Needs valgrind
and a C compiler, and nothing beyond Python's standard library.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import callgrind  # noqa: E402
import cli  # noqa: E402

WORK_LINE = ["-add", "1", "2", "-sub", "7", "-mov", "3", "-get", "-rot", "9", "9", "-xyz",
             "-set", "4"]
FORMS = ["kwsel", "kwsel_fn", "kwsel_n_fn", "kwsel_a_fn"]


def scan_costs(profile):
    """{form: (inclusive cost, calls)} of every scan_FORM in a profile, C or C++ names alike."""
    found = {}
    for fn, calls in profile.calls.items():
        base = fn.split("(")[0]
        if base.startswith("scan_") and base[len("scan_"):] in FORMS:
            found[base[len("scan_"):]] = (profile.inclusive[fn], calls)
    return found


def per_call(once, twice, form, what):
    """Instructions per call of scan_FORM in the steady state, from runs of LOOPS and 2 LOOPS."""
    cost_1, calls_1 = once.get(form, (0, 0))
    cost_2, calls_2 = twice.get(form, (0, 0))
    if calls_2 <= calls_1:
        sys.exit("straight_comparison.py: no calls of scan_%s counted in %s" % (form, what))
    return (cost_2 - cost_1) / (calls_2 - calls_1)


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("program", metavar="PROGRAM", nargs="?",
                    default=os.path.join(ROOT, "build", "linux-x64", "kwsel64"))
    ap.add_argument("loops", metavar="LOOPS", type=int, nargs="?", default=1000)
    ap.add_argument("work", metavar="WORK_DIR", nargs="?",
                    default=os.path.join(ROOT, "build", "straight"))
    args = ap.parse_args(argv[1:])
    check, program, loops, work = args.check, args.program, args.loops, args.work
    if not os.access(program, os.X_OK):
        sys.exit("straight_comparison.py: %s not found: build the linux-x64 preset first"
                 % program)
    os.makedirs(work, exist_ok=True)
    straight = os.path.join(work, "straight")
    subprocess.run([os.environ.get("CC", "gcc"), "-std=c11", "-O2", "-Wall", "-Wextra", "-o",
                    straight, os.path.join(HERE, "straight.c")], check=True)

    costs = {}
    for run in (1, 2):
        options = ["-loops", str(run * loops), "-repeat", "1"]
        ours = callgrind.run(["kwsel64"] + WORK_LINE + options, executable=program)
        # The straight program's first argument stands where kwsel64 has its own path.
        theirs = callgrind.run(["straight", "./kwsel64"] + WORK_LINE + options,
                               executable=straight)
        costs[("kwsel64", run)] = scan_costs(ours)
        costs[("straight", run)] = scan_costs(theirs)

    worse = False
    print("%-11s %10s %10s %7s" % ("form", "kwsel64", "straight", "ratio"))
    for form in FORMS:
        ours = per_call(costs[("kwsel64", 1)], costs[("kwsel64", 2)], form, program)
        theirs = per_call(costs[("straight", 1)], costs[("straight", 2)], form, straight)
        print("%-11s %10.1f %10.1f %7.3f" % (form, ours, theirs, ours / theirs))
        worse = worse or ours > theirs
    if check and worse:
        print("a form of %s costs more than the straight implementation" % program,
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
