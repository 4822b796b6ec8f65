#!/usr/bin/python3
"""Instructions per call of every measured form, counted by callgrind, and the committed table.

usage: suite/gate/instructions.py [--build DIR] [--write | --check] [--table FILE]
       suite/gate/instructions.py --check-page docs/results.md [--table FILE]

  (no flag)       count and print the figures in the table's format
  --write         count and rewrite the table (suite/gate/instructions.txt)
  --check         count and compare with the table; ends 1 if a figure left its band, or if a
                  figure is missing on either side
  --check-page    compare a page's table of instructions per call (docs/results.md's) with the
                  committed table

Figures, one line each:
  kwsel64/ROW/WORKLOAD              a row of kwsel64 on the workload's words, then -loops 200
                                    -repeat 1 (kwsel64 scans its whole command line)
  kwsel_bench/scan/TECHNIQUE/WORKLOAD  one call of the technique's timed scan
  kwsel_bench/match/TECHNIQUE/KEY   one iteration of the matcher's timed loop on the key

A scan is an out-of-line function: its inclusive cost divided by its calls is exact. A matcher
is timed inline in Google Benchmark's loop, so kwsel_bench runs it for a fixed number of
iterations (--count_iterations) twice, N and 3N, and the difference over 2N leaves out what the
loop's start and end cost.

Bands: a figure whose work reaches the C library's string functions (wcscmp, wcsncmp, wcslen,
wmemcmp, memcmp) may move by 25% in all: those functions take other paths depending on where
their arguments sit relative to an alignment boundary or a page's end, so the same calls on the
same strings cost more or less when unrelated code or data shifts the strings. Its instructions
outside those functions are held to 0.5 and its calls of them exactly. Every other figure runs
only code whose path depends on the data, not on addresses, and is held to 0.5 instructions (the
table's rounding and nothing more).

Counts go through tools/lib/instruction_counts.py and tools/lib/callgrind.py, the project's one
way to count. Needs valgrind and nothing beyond Python's standard library.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402
from instruction_counts import (  # noqa: E402,F401 (figure: the gate's tests build figures)
    EXACT_BAND, count, figure, format_table, read_table)

TABLE = os.path.join(ROOT, "suite", "gate", "instructions.txt")


def allowed(value, band):
    """How far a figure may move from `value` within `band`."""
    if band.endswith("%"):
        return value * float(band[:-1]) / 100
    return float(band)


def describe(what, old, new, band):
    return "%s %.2f in the table, counted %.2f (%+.2f%%), band %s" % (
        what, old, new, (new - old) / old * 100 if old else 0, band)


def compare(table, counted):
    """Lines for every figure that left its band, or is missing on one side."""
    problems = []
    for name in sorted(set(table) | set(counted)):
        if name not in counted:
            problems.append("%s: in the table, not counted" % name)
            continue
        if name not in table:
            problems.append("%s: counted %.2f, not in the table" % (name, counted[name][0]))
            continue
        total, band, outside, calls = table[name]
        now_total, _, now_outside, now_calls = counted[name]
        moved = []
        if abs(now_total - total) > allowed(total, band):
            moved.append(describe("instructions", total, now_total, band))
        if calls or now_calls:
            if abs(now_outside - outside) > float(EXACT_BAND):
                moved.append(describe("outside the string functions", outside, now_outside,
                                      EXACT_BAND))
            if abs(now_calls - calls) > 0.005:
                moved.append(describe("string function calls", calls, now_calls, "none"))
        if moved:
            problems.append("%s: %s" % (name, "; ".join(moved)))
    return problems


def check(table, counted):
    """--check's status (1 if a figure left its band or is missing, else 0) and what it prints:
    a line per such figure, a summary and, if any, what to do."""
    problems = compare(table, counted)
    lines = problems + ["%d figures counted; %d outside their band or missing"
                        % (len(counted), len(problems))]
    if problems:
        lines.append("If the change is intended: suite/gate/instructions.py --write, commit the "
                     "table with the change and say why in its message.")
    return (1 if problems else 0), lines


def page_figures(path):
    """{figure: value} from a page's Markdown table headed "instructions per call"."""
    figures = {}
    heads = None
    with open(path) as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if line.startswith("| instructions per call |"):
                heads = cells[1:]
            elif heads is not None and line.startswith("| `"):
                technique = cells[0].strip("`")
                for head, cell in zip(heads, cells[1:]):
                    if cell in ("", "–"):
                        continue  # a technique timed on single keys only has no scans
                    if head.endswith(" key"):
                        name = "kwsel_bench/match/%s/%s" % (technique, head[:-len(" key")])
                    else:
                        name = "kwsel_bench/scan/%s/%s" % (technique, head)
                    figures[name] = float(cell)
            elif heads is not None and not line.startswith("|"):
                break
    return figures


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "linux-x64"))
    ap.add_argument("--program", help="kwsel64 (default: in --build)")
    ap.add_argument("--bench", help="kwsel_bench (default: in --build)")
    ap.add_argument("--table", default=TABLE)
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--check-page", metavar="PAGE")
    args = ap.parse_args(argv[1:])

    if args.check_page:
        table = {k: v[0] for k, v in read_table(args.table).items()
                 if k.startswith("kwsel_bench/")}
        quoted = page_figures(args.check_page)
        if not quoted:
            sys.exit("%s has no table headed \"instructions per call\"" % args.check_page)
        problems = []
        for name in sorted(set(table) | set(quoted)):
            if name not in quoted:
                problems.append("%s: %.2f in the table, not in %s" % (name, table[name],
                                                                   args.check_page))
            elif name not in table:
                problems.append("%s: %g in %s, not in the table" % (name, quoted[name],
                                                                   args.check_page))
            elif abs(quoted[name] - table[name]) > 0.5:  # the page rounds to whole ones
                problems.append("%s: %.2f in the table, %g in %s"
                                % (name, table[name], quoted[name], args.check_page))
        for line in problems:
            print(line)
        print("%d figures in %s; %d out of step with %s"
              % (len(quoted), args.check_page, len(problems), args.table))
        return 1 if problems else 0

    program, bench = cli.built_programs(args.build, args.program, args.bench)
    figures = count(program, bench)

    if args.write:
        with open(args.table, "w") as f:
            f.write(format_table(figures))
        print("wrote %d figures to %s" % (len(figures), args.table))
        return 0
    if args.check:
        status, lines = check(read_table(args.table), figures)
        print("\n".join(lines))
        return status
    sys.stdout.write(format_table(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
