#!/usr/bin/python3
"""Do kwsel64 and kwsel_bench agree, and is the timed work really done?

For every named workload, kwsel64 runs on the workload's words followed by "-loops N -repeat R"
(N scaled down for a workload of more than 64 option words: the stream), and kwsel_bench times
the same rows on exactly that argument vector (given after "--", program path included). The
command line built from the workload NAME is called NAME+loops in the tables: it is the workload's
words and more, not the suite's workload NAME. Printed per row:

  agreement: the runner's ns per call (median over the rounds of ms * 1e6 / loops), Google
             Benchmark's median over its repetitions, and runner / benchmark (expected 0.8 to
             1.25);
  linearity: the runner's median ms at N and at 10N loops, and their ratio (expected near 10).

Both programs are pinned to one CPU (--cpu, default: of the CPUs this process may use, the idlest
over a second, as the other timing scripts choose it), so they meet the same core and cache.
Timings vary between runs on a shared machine; compare within a run.
--callgrind counts through tools/lib/callgrind.py, the project's one way to count (valgrind).
Needs nothing beyond Python's standard library.

usage: tools/counts/agreement.py [--build DIR] [--loops N] [--repeat R] [--passes P]
                                 [--min-time S] [--cpu C] [--callgrind]
"""
import json
import os
import re
import statistics
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import callgrind  # noqa: E402
import cli  # noqa: E402
import cpu  # noqa: E402
import rounds  # noqa: E402

ROW = re.compile(r"^\s*(\S+) = ([0-9.]+) ms\s*$")


def loops_for(words, loops):
    """N for one workload: `loops` for one of up to 64 option words (every workload but the
    stream), proportionally fewer for a longer one, so that its rounds take about as long as
    long_mixed's."""
    options = sum(w.startswith("-") for w in words)
    return max(10, loops * 64 // max(64, options))


def runner_ms(program, words, loops, repeat):
    """kwsel64's ms of every round on `words`, keyed by the row's label."""
    argv = [program] + words + ["-loops", str(loops), "-repeat", str(repeat)]
    out = rounds.output(argv)
    rows = {}
    for line in out.splitlines():
        m = ROW.match(line)
        if m:
            rows.setdefault(m.group(1), []).append(float(m.group(2)))
    return argv, rows


def bench_ns(bench, argv, rows, repeat, min_time):
    """Google Benchmark's real time in ns of each repetition of scan/<row>/cmdline on `argv`."""
    pattern = "^scan/(%s)/cmdline$" % "|".join(re.escape(r) for r in rows)
    cmd = [bench, "--benchmark_filter=" + pattern, "--benchmark_repetitions=%d" % repeat,
           "--benchmark_min_time=%g" % min_time, "--benchmark_report_aggregates_only=false",
           "--benchmark_format=json", "--"] + argv
    out = rounds.output(cmd)
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b["run_type"] == "iteration":
            row = b["run_name"].split("/")[1]
            result.setdefault(row, []).append(rounds.ns(b))
    return result


def workload_of(row):
    """The workload function kwsel64's row calls: scan_ and the label without its "_"."""
    return "scan_" + row.lstrip("_")


def command_line_name(workload):
    """What this script calls the command line it builds from a named workload: the workload's
    words and its own -loops and -repeat, so not the suite's workload of that name."""
    return workload + "+loops"


def cross_check(program, bench, workloads, loops):
    """Instructions per workload call, counted by callgrind in both programs: noise-free."""
    print("Instructions per call (callgrind), kwsel64 and kwsel_bench's scan/ROW/cmdline on the")
    print("same command line: NAME+loops is the workload NAME's words, then -loops %d -repeat 1."
          % loops)
    print("%-20s %-11s %14s %14s %9s" % ("command line", "row", "runner Ir/call",
                                          "gbench Ir/call", "ratio"))
    rows = list(runner_ms(program, [], 1, 1)[1])  # the rows kwsel64 prints, in its order
    pattern = "^scan/(%s)/cmdline$" % "|".join(re.escape(r) for r in rows)
    for name, words in workloads:
        # Both see the same vector, program name "kwsel64" first, in the fixed environment.
        argv = ["kwsel64"] + words + ["-loops", str(loops_for(words, loops)), "-repeat", "1"]
        runner = callgrind.run(argv, executable=program)
        gb = callgrind.run(["kwsel_bench", "--benchmark_filter=" + pattern,
                            "--benchmark_repetitions=1", "--benchmark_min_time=0.02", "--"]
                           + argv, executable=bench)
        for row in rows:
            fn = workload_of(row) + "(int, wchar_t const* const*)"
            if fn in runner.calls and fn in gb.calls:
                r, g = runner.per_call(fn), gb.per_call(fn)
                print("%-20s %-11s %14.1f %14.1f %9.4f" % (command_line_name(name), row, r, g,
                                                            r / g))


def merge(into, lists):
    for key, values in lists.items():
        into.setdefault(key, []).extend(values)


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--build", metavar="DIR", default=os.path.join(ROOT, "build", "linux-x64"),
                    help="the build tree (default build/linux-x64 under the project's root)")
    ap.add_argument("--loops", type=int, default=10000, help="N; linearity also runs 10N")
    ap.add_argument("--repeat", type=int, default=5, help="rounds and repetitions per pass")
    ap.add_argument("--min-time", type=float, default=0.05, help="seconds per repetition")
    ap.add_argument("--passes", type=int, default=5, help="turns of the three measurements")
    ap.add_argument("--cpu", type=int, metavar="N",
                    help="default: of the CPUs this process may use, the idlest over a second")
    ap.add_argument("--callgrind", action="store_true",
                    help="instead: count instructions per call in both programs (valgrind)")
    args = ap.parse_args(argv[1:])

    program, bench = cli.built_programs(args.build)
    args.cpu = cpu.pinned_cpu(args.cpu, "agreement.py")
    os.sched_setaffinity(0, {args.cpu})

    workloads = []
    listing = rounds.output([bench, "--list_workloads"])
    for line in listing.splitlines():
        name, *words = line.split()
        workloads.append((name, words))

    if args.callgrind:
        cross_check(program, bench, workloads, 200)
        return 0

    median = statistics.median
    agreement = []
    linearity = []
    fewer = []
    for name, words in workloads:
        # The three measurements take turns, so a change in the machine's load meets all of them.
        at_n, at_10n, gb = {}, {}, {}
        n = loops_for(words, args.loops)
        if n != args.loops:
            fewer.append("%s %d" % (name, n))
        for _ in range(args.passes):
            argv, rows = runner_ms(program, words, n, args.repeat)
            merge(at_n, rows)
            merge(at_10n, runner_ms(program, words, 10 * n, args.repeat)[1])
            merge(gb, bench_ns(bench, argv, list(rows), args.repeat, args.min_time))
        for row in at_n:
            ms, ms10 = median(at_n[row]), median(at_10n[row])
            runner, bench_median = ms * 1e6 / n, median(gb[row])
            agreement.append((name, row, runner, bench_median, runner / bench_median))
            linearity.append((name, row, ms, ms10, ms10 / ms))

    print("CPU %d, N = %d loops; %d passes of %d rounds (runner) and %d repetitions (gbench)"
          % (args.cpu, args.loops, args.passes, args.repeat, args.repeat))
    if fewer:
        print("N for longer workloads: " + ", ".join(fewer))
    print("Command lines: NAME+loops is the named workload NAME's words, then -loops N -repeat %d"
          % args.repeat)
    print("(and -loops 10N for the linearity check), program name first.")
    print()
    print("Agreement: ns per call, kwsel64 (median round) and kwsel_bench's scan/ROW/cmdline")
    print("(median repetition) on the same command line")
    print("%-20s %-11s %12s %12s %7s" % ("command line", "row", "runner ns", "gbench ns",
                                          "ratio"))
    for name, row, runner, gb, ratio in agreement:
        flag = "" if 0.8 <= ratio <= 1.25 else "  <- outside 0.8..1.25"
        print("%-20s %-11s %12.1f %12.1f %7.3f%s" % (command_line_name(name), row, runner, gb,
                                                      ratio, flag))
    print()
    print("Linearity: kwsel64's median ms at N and at 10N loops")
    print("%-20s %-11s %12s %12s %7s" % ("command line", "row", "N ms", "10N ms", "ratio"))
    for name, row, ms, ms10, ratio in linearity:
        flag = "" if 8.0 <= ratio <= 12.5 else "  <- far from 10"
        print("%-20s %-11s %12.3f %12.3f %7.2f%s" % (command_line_name(name), row, ms, ms10,
                                                      ratio, flag))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
