#!/usr/bin/python3
"""The results: one run of kwsel_bench pinned to one CPU, the instructions per call counted by
callgrind, the README's tables and the chart, all from the code as it is built.

usage: tools/results.py [--build DIR] [--out DIR] [--cpu N] [--min-time S] [--repetitions R]
                        [--filter REGEX] [--docs]
       tools/results.py [--build DIR] [--out DIR] --counts-only

Writes into --out (default DIR/results, in the build tree): suite.json (every repetition and
Google Benchmark's aggregates), instructions.txt (the counts, in the format of
suite/gate/instructions.txt), results.md (what it prints) and the chart as bench.svg and bench.png.
Prints, in Markdown, the run's description (date, compiler, CPU), the table of ns per call, the
table of instructions per call, and the ratios the README's prose quotes. Only --docs writes
into the source tree: the chart as docs/bench.svg.

--counts-only counts the instructions alone (no timing, no chart): instructions.txt and its table.

The CPU is one this process may run on (by default the one that was idlest over a second), so
the command works on any machine and avoids a CPU that another benchmark holds. Needs valgrind
and taskset (util-linux); the counts and the tables need only Python's standard library, the
chart matplotlib (Debian's python3-matplotlib): without it the command says so in one line, before
it runs anything, and ends with status 3.
"""
import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import time

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, os.path.join(TOOLS, "charts"))
sys.path.insert(0, os.path.join(ROOT, "suite", "gate"))
sys.path.insert(0, os.path.join(TOOLS, "lib"))
import chart  # noqa: E402
import instructions  # noqa: E402
import needs  # noqa: E402


def cpu_model():
    out = subprocess.run(["lscpu"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("Model name:"):
            return line.split(":", 1)[1].strip()
    return "unknown CPU"


def idlest_cpu(allowed, seconds=1.0):
    """The CPU among `allowed` that was idle longest over the next `seconds` (/proc/stat), so
    the run avoids a CPU another benchmark holds; the last of them if that cannot be read."""
    def idle():
        times = {}
        with open("/proc/stat") as f:
            for line in f:
                name, *fields = line.split()
                if name.startswith("cpu") and name[3:].isdigit():
                    times[int(name[3:])] = int(fields[3]) + int(fields[4])  # idle + iowait
        return times
    try:
        before = idle()
        time.sleep(seconds)
        after = idle()
        return max(sorted(allowed), key=lambda c: (after[c] - before[c], c))
    except (OSError, KeyError, ValueError, IndexError):
        return max(allowed)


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
        f.write(instructions.format_table(instructions.count(program, bench)))
    counted = chart.read_instructions(counts_file)
    listing = subprocess.run([bench, "--benchmark_list_tests=true"], capture_output=True,
                             text=True, check=True).stdout.split()
    panels = []  # in the order kwsel_bench registers them, as the full run prints them
    for name in listing:
        kind, _, case = name.split("/")[:3]
        if (kind, case) in counted and (kind, case) not in panels:
            panels.append((kind, case))
    techniques = [line.split("\t")[0] for line in subprocess.run(
        [bench, "--list_techniques"], capture_output=True, text=True,
        check=True).stdout.splitlines()]
    print(chart.markdown_table("instructions per call", panels,
                               lambda p, t: "%.0f" % counted[p][t] if t in counted[p] else None,
                               techniques))
    print("wrote %s" % counts_file, file=sys.stderr)
    return 0


def main():
    ap = argparse.ArgumentParser(description=" ".join(__doc__.split("\n\n")[0].split()))
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "linux-x64"))
    ap.add_argument("--out", help="where the files go (default BUILD/results)")
    ap.add_argument("--cpu", type=int,
                    help="default: of the CPUs this process may use, the idlest over a second")
    ap.add_argument("--min-time", type=float, default=0.1, help="seconds per repetition")
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--filter", default=".", help="kwsel_bench's --benchmark_filter")
    ap.add_argument("--docs", action="store_true", help="also write the chart as docs/bench.svg")
    ap.add_argument("--counts-only", action="store_true",
                    help="count the instructions alone: no timing, no chart")
    args = ap.parse_args()
    if not args.counts_only:
        needs.require(sys.argv[0], "matplotlib")

    program = os.path.join(args.build, "kwsel64")
    bench = os.path.join(args.build, "suite", "kwsel_bench")
    for p in (program, bench):
        if not os.access(p, os.X_OK):
            sys.exit("%s not found: build the linux-x64 preset with -DKWSEL_SUITE=ON" % p)
    if args.cpu is None:
        args.cpu = idlest_cpu(os.sched_getaffinity(0))
    if args.cpu not in os.sched_getaffinity(0):
        sys.exit("CPU %d is not one of this machine's (or this process's): %s"
                 % (args.cpu, sorted(os.sched_getaffinity(0))))
    out = args.out or os.path.join(args.build, "results")
    os.makedirs(out, exist_ok=True)
    if args.counts_only:
        return counts_only(program, bench, out)

    model = cpu_model()
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    suite_json = os.path.join(out, "suite.json")
    print("kwsel_bench on CPU %d (%s), %d repetitions of %g s ..." % (
        args.cpu, model, args.repetitions, args.min_time), file=sys.stderr)
    subprocess.run(
        ["taskset", "-c", str(args.cpu), bench, "--benchmark_filter=" + args.filter,
         "--benchmark_min_time=%g" % args.min_time,
         "--benchmark_repetitions=%d" % args.repetitions,
         "--benchmark_report_aggregates_only=false", "--benchmark_display_aggregates_only=true",
         # Repetitions in a random order: a change in the machine's load meets every
         # technique alike instead of all the repetitions of one.
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_out=" + suite_json, "--benchmark_out_format=json",
         "--benchmark_context=cpu_model=%s,cpu=%d,date=%s" % (model.replace(",", ";"), args.cpu,
                                                              date)],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    with open(suite_json) as f:
        report = json.load(f)

    print("callgrind: instructions per call ...", file=sys.stderr)
    counts = instructions.count(program, bench)
    counts_file = os.path.join(out, "instructions.txt")
    with open(counts_file, "w") as f:
        f.write(instructions.format_table(counts))

    data = chart.figures(report)
    panels = chart.panels_of(report)
    counted = chart.read_instructions(counts_file)
    context = report["context"]
    techniques = [t for t in chart.techniques_of(report) if any(t in data[p] for p in panels)]

    def ns(p, t):
        return data[p][t]["median"] if t in data[p] else None

    def ir(p, t):
        return counted.get(p, {}).get(t)

    def spread(p, t):
        v = data[p].get(t)
        return (v["max"] - v["min"]) / v["median"] if v and v["min"] is not None else None

    lines = [
        "One run of `tools/results.py` on %s: `lscpu` model name \"%s\", %s CPUs, pinned to "
        "CPU %d; %s. Median of %d repetitions of at least %g s each, run in a random order; a "
        "scan covers the whole command line, a match one key." % (
            date, model, context.get("num_cpus", "?"), args.cpu, context.get("compiler", "?"),
            args.repetitions, args.min_time),
        "",
        chart.ns_table(data, panels, techniques),
        "",
        chart.markdown_table("instructions per call", panels,
                             lambda p, t: "%.0f" % ir(p, t) if ir(p, t) is not None else None,
                             techniques),
        "",
        ratio_table("ns / `_tcscmp`'s", panels, ns, techniques),
        "",
        ratio_table("instructions / `_tcscmp`'s", panels, ir, techniques),
        "",
        ratio_table("ns / `kwsel`'s", panels, ns, techniques, reference="kwsel"),
        "",
        ratio_table("instructions / `kwsel`'s", panels, ir, techniques, reference="kwsel"),
        "",
    ]
    spreads = sorted((spread(p, t), p, t) for p in panels for t in data[p]
                     if spread(p, t) is not None)
    if spreads:
        widest = spreads[-1]
        lines.append("Spread of the repetitions, (slowest - fastest) / median: median %.0f%%, "
                     "widest %.0f%% (`%s` on %s)." % (spreads[len(spreads) // 2][0] * 100,
                                                      widest[0] * 100, widest[2],
                                                      chart.head(widest[1])))
    for p in panels:
        fastest = min((ns(p, t), t) for t in data[p])
        fewest = min((ir(p, t), t) for t in data[p] if ir(p, t) is not None) \
            if counted.get(p) else None
        lines.append("Fastest on %s: `%s` (%.1f ns)%s." % (
            chart.head(p), fastest[1], fastest[0],
            "; fewest instructions: `%s` (%.0f)" % (fewest[1], fewest[0]) if fewest else ""))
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
