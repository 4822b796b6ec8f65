"""Instructions per call of every measured form, counted by callgrind: the counting and the table's
format, shared by the instruction gate (suite/gate/instructions.py) and tools/results.py.

Needs valgrind and nothing beyond Python's standard library.
"""
import concurrent.futures
import os
import re
import subprocess
import sys

import callgrind

LOOPS = 200  # calls of each scan per count: enough to make any one-off cost vanish
MATCH_ITERATIONS = 1000
# The total of a figure that calls the C library's string functions moves with where the strings
# sit: up to 13.6% over 22 placements of kwsel64's arguments, and 15.8% (_tcscmp on the miss key)
# when the keywords moved from separate literals into one array. Its other two parts are held
# exactly, so the band costs the gate nothing in what it sees of our own code.
LIBC_BAND = "25%"
EXACT_BAND = "0.5"

# Function names in the profiles, each name one thing: the runner's workloads scan_ROW, the other
# techniques' timed_scan<&X_index<SET>>, the benchmark bodies match_alone<&X_index<SET>> on one
# key and match_stream<...> on the stream of keys, and match_alone_counted and
# match_stream_counted for a matcher that takes the key's length. (The tests' out-of-line
# matchers are out_of_line_matcher<...>.)
SCAN = re.compile(r"^(?:void )?(?:scan_(\w+)\("
                  r"|\(anonymous namespace\)::timed_scan<&\(int (\w+)_index<)")
MATCH = re.compile(r"^(?:void )?\(anonymous namespace\)::match_(?:alone|stream)(?:_counted)?"
                   r"<&\(int (\w+?)_index<")
# Google Benchmark's own bookkeeping is not the matcher's work.
LIBRARY = re.compile(r"^benchmark::")


def label(name):
    """The matcher's name in a function name as the suite labels it (the baseline is _tcscmp)."""
    return "_tcscmp" if name == "tcscmp" else name


def figure(total, strings, calls):
    """A figure: (instructions, band, instructions outside the string functions, their calls)."""
    return (total, LIBC_BAND if calls > 0 else EXACT_BAND, total - strings, calls)


def scans(profile, expected_calls):
    """{technique: figure} of every scan in the profile."""
    found = {}
    for fn in profile.calls:
        m = SCAN.search(fn)
        if m:
            calls = profile.calls[fn]
            if calls % expected_calls:
                sys.exit("%s: %d calls, not a multiple of %d" % (fn, calls, expected_calls))
            string_calls, string_cost = profile.string_calls(fn, LIBRARY)
            found[label(m.group(1) or m.group(2))] = figure(
                profile.per_call(fn), string_cost / calls, string_calls / calls)
    return found


def matches(short, long, iterations):
    """{technique: figure} per iteration, from two runs of 1 and 3 times N iterations."""
    found = {}
    for fn in short.calls:
        m = MATCH.search(fn)
        if m:
            calls_1, cost_1 = short.string_calls(fn, LIBRARY)
            calls_3, cost_3 = long.string_calls(fn, LIBRARY)
            n = 2 * iterations
            found[label(m.group(1))] = figure((long.inclusive[fn] - short.inclusive[fn]) / n,
                                              (cost_3 - cost_1) / n, (calls_3 - calls_1) / n)
    return found


def listing(bench, *flags):
    return subprocess.run([bench] + list(flags), capture_output=True, text=True,
                          check=True).stdout.splitlines()


def count(program, bench):
    """{figure: (instructions per call, band)} of every figure."""
    workloads = [(line.split()[0], line.split()[1:]) for line in listing(bench, "--list_workloads")]
    cases = {"scan": {}, "match": {}}
    for line in listing(bench, "--benchmark_list_tests=true"):
        kind, technique, case = line.split("/")[:3]
        cases[kind].setdefault(case, set()).add(technique)

    # A long workload is counted over fewer calls: a figure per call is exact whatever their
    # number, and the stream's 4096 option words would otherwise take most of the run.
    def loops_of(words):
        option_words = sum(1 for w in words if w.startswith("-"))
        return LOOPS if option_words <= 64 else max(2, LOOPS * 64 // option_words)

    def bench_run(filter_, iterations):
        return callgrind.run(["kwsel_bench", "--benchmark_filter=" + filter_,
                              "--count_iterations=%d" % iterations], executable=bench)

    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for name, words in workloads:
            loops = loops_of(words)
            jobs[("kwsel64", name)] = pool.submit(
                callgrind.run, ["kwsel64"] + words + ["-loops", str(loops), "-repeat", "1"],
                program)
            jobs[("scan", name)] = pool.submit(bench_run, "^scan/[^/]+/%s(/|$)" % name, loops)
        for key in cases["match"]:
            for n in (1, 3):
                jobs[("match", key, n)] = pool.submit(bench_run, "^match/[^/]+/%s(/|$)" % key,
                                                      n * MATCH_ITERATIONS)
        profiles = {job: future.result() for job, future in jobs.items()}

    figures = {}
    for name, words in workloads:
        for row, value in scans(profiles[("kwsel64", name)], loops_of(words)).items():
            figures["kwsel64/%s/%s" % (row, name)] = value
        found = scans(profiles[("scan", name)], loops_of(words))
        if set(found) != cases["scan"][name]:
            sys.exit("scan/*/%s: counted %s, kwsel_bench lists %s"
                     % (name, sorted(found), sorted(cases["scan"][name])))
        for technique, value in found.items():
            figures["kwsel_bench/scan/%s/%s" % (technique, name)] = value
    for key in cases["match"]:
        found = matches(profiles[("match", key, 1)], profiles[("match", key, 3)],
                        MATCH_ITERATIONS)
        if set(found) != cases["match"][key]:
            sys.exit("match/*/%s: counted %s, kwsel_bench lists %s"
                     % (key, sorted(found), sorted(cases["match"][key])))
        for technique, value in found.items():
            figures["kwsel_bench/match/%s/%s" % (technique, key)] = value
    return figures


def format_table(figures):
    lines = ["# Instructions per call of every measured form, counted by callgrind in a fixed",
             "# environment: written by suite/gate/instructions.py --write, checked by the test",
             "# instruction_counts. A change that moves a figure rewrites this file in the same",
             "# commit and says why.",
             "#   instructions  per call, in all; may move by its band (instructions, or percent)",
             "#   outside       those outside the C library's string functions: within 0.5",
             "#   string_calls  calls of those functions per call: exact",
             "# %-46s %12s %5s %12s %12s" % ("figure", "instructions", "band", "outside",
                                             "string_calls")]
    for name in sorted(figures):
        total, band, outside, calls = figures[name]
        lines.append("%-48s %12.2f %5s %12.2f %12.2f" % (name, total, band, outside, calls))
    return "\n".join(lines) + "\n"


def read_table(path):
    figures = {}
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, total, band, outside, calls = line.split()
                figures[name] = (float(total), band, float(outside), float(calls))
    return figures
