#!/usr/bin/python3
"""Prints what a match reads from memory besides its key, per keyword, over every generated set
and real list: kwsel_ct's table under each rule beside the tables gperf generated for the list,
as Markdown tables.

usage: tools/counts/table_bytes.py [BUILD]

BUILD is a build tree with kwsel_rule_costs and kwsel_scaling's sets built (default
build/linux-x64). kwsel_ct's bytes are its slots and, with two levels, its bucket multipliers,
as `BUILD/suite/scaling/kwsel_rule_costs --tables` gives them from the compiled tables
themselves. gperf's are counted from the code it generated for the list
(BUILD/suite/scaling/sets/nCOUNT/ for a generated set, BUILD/suite/scaling/sets/NAME/ for a real
list; keywords_gperf.inc, keywords_gperf_icase.inc): its word list (a
pointer and an int an entry, 16 bytes on a 64-bit target), its table of lengths, its table of
character values, the keywords' text with their terminators (the empty name once) and, with
--ignore-case, its table of lower cases. gperf's code and kwsel_ct's hash coefficients are
instructions, not counted.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402

RULES = ["first", "unique", "fold", "unique_fold"]
RULE_NAMES = {"first": "kwsel_ct", "unique": "kwsel_ct<…, kwsel_unique>",
              "fold": "kwsel_ct<…, kwsel_fold_case>",
              "unique_fold": "kwsel_ct<…, kwsel_unique \\| kwsel_fold_case>"}
ELEMENT_BYTES = {"char": 1, "short": 2, "int": 4}
POINTER_AND_INT = 16  # the word list's entry on a 64-bit target: {const char* name; int index;}


def array_elements(text, name):
    """(element bytes, count) of the static array `name` in gperf's code, or None."""
    m = re.search(r"static (?:const )?unsigned (char|short|int) %s\[\d*\] =\s*\{([^}]*)\}" % name,
                  text)
    if not m:
        return None
    return ELEMENT_BYTES[m.group(1)], len([v for v in m.group(2).split(",") if v.strip()])


def gperf_bytes(path):
    """The bytes of the tables gperf generated in `path`."""
    with open(path) as f:
        text = f.read()
    total = 0
    for name in ("asso_values", r"\w*lengthtable", "gperf_downcase"):
        found = array_elements(text, name)
        if found:
            total += found[0] * found[1]
    m = re.search(r"static const struct \w+ \w*wordlist\[\] =\s*\{(.*?)\n  \};", text, re.S)
    if not m:
        sys.exit("%s: no word list" % path)
    names = re.findall(r'\{"((?:[^"\\]|\\.)*)",\s*-?\d+\}', m.group(1))
    total += POINTER_AND_INT * len(names)
    total += sum(len(n) + 1 for n in set(names))
    return total


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("build", metavar="BUILD", nargs="?",
                    default=os.path.join(ROOT, "build", "linux-x64"))
    args = ap.parse_args(argv[1:])
    program = os.path.join(args.build, "suite", "scaling", "kwsel_rule_costs")
    if not os.access(program, os.X_OK):
        ap.error("no %s: build the target kwsel_rule_costs" % program)
    tables = {}
    counts = {}
    for line in subprocess.run([program, "--tables"], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        name, keywords, rule, _, parts, _, slots, _, buckets, _, size = line.split()
        tables[(name, rule)] = (int(parts), int(slots), int(buckets), int(size))
        counts[name] = int(keywords)
    sets = list(counts)
    # A generated set is named by its count, its files in nCOUNT/; a real list by its name.
    heads = " | ".join(s if s.isdigit() else "%s (%d)" % (s, counts[s]) for s in sets)

    print("| bytes per keyword | " + heads + " |")
    print("|---|" + "---:|" * len(sets))
    for rule in RULES:
        print("| `%s` | " % RULE_NAMES[rule]
              + " | ".join("%.1f" % (tables[(s, rule)][3] / counts[s]) for s in sets) + " |")
    for technique, file in (("gperf", "keywords_gperf.inc"),
                            ("gperf --ignore-case", "keywords_gperf_icase.inc")):
        cells = []
        for s in sets:
            path = os.path.join(args.build, "suite", "scaling", "sets",
                                ("n" + s) if s.isdigit() else s, file)
            cells.append("%.1f" % (gperf_bytes(path) / counts[s]) if os.path.exists(path) else "")
        print("| %s | " % technique + " | ".join(cells) + " |")
    print()
    print("| kwsel_ct's table | " + heads + " |")
    print("|---|" + "---:|" * len(sets))
    for label, at in (("distinct leading parts", 0), ("slots", 1), ("buckets", 2),
                      ("bytes", 3)):
        # No buckets: a single one, whose multiplier is an operand of the instructions.
        print("| %s | " % label + " | ".join(
            "one" if at == 2 and tables[(s, "first")][at] == 0 else str(tables[(s, "first")][at])
            for s in sets) + " |")
    same = all(tables[(s, r)] == tables[(s, "first")] for s in sets for r in RULES)
    print()
    print("Every rule's table has the same shape on every list." if same else
          "The rules' tables differ in shape: see kwsel_rule_costs --tables.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
