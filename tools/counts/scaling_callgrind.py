#!/usr/bin/python3
"""Counts with valgrind's callgrind the instructions per match of every technique of kwsel_scaling
over every set, and prints them as a Markdown table with each technique's slope.

usage: tools/counts/scaling_callgrind.py KWSEL_SCALING [JOBS]

Each count is one run of `KWSEL_SCALING --pass TECHNIQUE SET`, collecting only inside the timed
pass (callgrind's --toggle-collect), so the count is the pass alone, the loop around the matcher
included, divided by the stream's length. The runs go through tools/lib/callgrind.py, the
project's one way to count, in its fixed environment (glibc's SSE2 string functions, every symbol
bound at start, the C locale, the program started as ./kwsel_scaling). They run JOBS at a time
(default: the CPUs this process may use); load changes no count. The slope is the least-squares
slope of log(instructions per match) against log(keyword count) over the generated sets (named
by their counts; a real list or a user's set, named otherwise, is headed by its name and count). A
technique timed on the stream in either case too (scaling_any_case/TECHNIQUE/SET) gets a row
"TECHNIQUE (either case)" of `--pass TECHNIQUE SET any_case` as well. Needs
Debian's valgrind, and nothing beyond Python's standard library.
"""
import concurrent.futures
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import callgrind  # noqa: E402
import cli  # noqa: E402
import rounds  # noqa: E402
from fit import slope  # noqa: E402


def count(program, technique, set_name, any_case=False):
    """Instructions per match of one technique over one set's stream (or its keys in either
    case)."""
    profile = callgrind.run(["kwsel_scaling", "--pass", technique, set_name]
                            + (["any_case"] if any_case else []),
                            executable=program, collect="*timed_pass*")
    if not profile.total:
        sys.exit("no count for %s over %s" % (technique, set_name))
    keys = int(profile.output.split()[1])
    return profile.total / keys


def main(argv):
    program, jobs = cli.callgrind_program_and_jobs(__doc__, "KWSEL_SCALING", argv[1:])
    sets = []
    for line in rounds.output([program, "--list_sets"]).splitlines():
        name, keywords, _ = line.split()
        sets.append((name, int(keywords)))
    # Only the passes a set lists are counted (today every set lists every technique).
    names = rounds.benchmark_names(program)
    # (kind, technique, set): kind "scaling", or "scaling_any_case" for the keys in either case.
    listed = {tuple(n.split("/")[:3]) for n in names}
    rows = list(dict.fromkeys(tuple(n.split("/")[:2]) for n in names))  # (kind, technique)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {(k, t, s): pool.submit(count, program, t, s, k == "scaling_any_case")
                   for k, t in rows for s, _ in sets if (k, t, s) in listed}
        counts = {key: f.result() for key, f in futures.items()}

    heads = [s if s.isdigit() else "%s (%d)" % (s, k) for s, k in sets]
    print("| instructions per match | " + " | ".join(heads) + " | slope |")
    print("|---|" + "---:|" * (len(sets) + 1))
    for kind, t in rows:
        row = [counts.get((kind, t, s)) for s, _ in sets]
        points = [(k, c) for (s, k), c in zip(sets, row) if s.isdigit() and c is not None]
        fitted = slope(points)
        cells = ["%.1f" % c if c is not None else "" for c in row]
        cells.append("%.2f" % fitted if fitted is not None else "")
        print("| `%s`%s | " % (t, " (either case)" if kind == "scaling_any_case" else "")
              + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
