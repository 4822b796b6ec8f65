#!/usr/bin/python3
"""Checks that kwsel_ct takes exactly the rules kwsel_ct_fits says it takes, and refuses every
other with its one message.

usage: tests/kwsel_ct_rules_test.py COMPILER INCLUDE_ROOT

For each spelling of a rule in the table below, compiled by COMPILER (syntax only, C++17): a
translation unit that asserts kwsel_ct_fits<list, rule>, and one that calls kwsel_ct<list, rule>.
Both compile for a rule kwsel_ct takes; for any other both fail, and the call's only error is
the rule's refusal: a rule of unknown bits or misspelled gets one message, a refused combination
of known rules another. Every value of the four lowest bits is a case, then the misspellings a rule
is open to. Needs nothing beyond Python's standard library.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402

REFUSAL = ("kwsel_ct: the rule is kwsel_first, kwsel_unique or kwsel_exact, each alone or with "
           "kwsel_fold_case combined by |")
COMBINATION = "kwsel_ct: kwsel_exact does not combine with kwsel_unique"

# (the rule as written, whether kwsel_ct takes it); a rule refused whose refusal is not REFUSAL
TAKEN = {0, 1, 2, 3, 4, 6}
COMBINED = {5, 7}  # kwsel_exact with kwsel_unique, folded or not
REFUSED_AS = {"static_cast<kwsel_rule>(%d)" % v: COMBINATION for v in COMBINED}
REFUSED_AS["kwsel_exact | kwsel_unique"] = COMBINATION
REFUSED_AS["kwsel_unique | kwsel_fold_case | kwsel_exact"] = COMBINATION
CASES = [("static_cast<kwsel_rule>(%d)" % v, v in TAKEN) for v in range(16)] + [
    ("kwsel_first", True),
    ("kwsel_unique | kwsel_fold_case", True),
    ("kwsel_fold_case | kwsel_unique | kwsel_first", True),
    ("kwsel_exact", True),
    ("kwsel_exact | kwsel_fold_case", True),
    ("kwsel_exact | kwsel_unique", False),
    ("kwsel_unique | kwsel_fold_case | kwsel_exact", False),
    ("kwsel_exact || kwsel_fold_case", False),
    ("kwsel_unique || kwsel_fold_case", False),
    ("kwsel_unique && kwsel_fold_case", False),
    ("!kwsel_unique", False),
    ("~kwsel_unique", False),
    ("kwsel_unique + kwsel_fold_case", False),
    ("kwsel_fold_case - kwsel_unique", False),
    ("kwsel_unique * kwsel_fold_case", False),
    ("kwsel_fold_case / kwsel_unique", False),
    ("kwsel_fold_case % kwsel_unique", False),
    ("kwsel_unique & kwsel_fold_case", False),
    ("kwsel_unique ^ kwsel_fold_case", False),
    ("kwsel_unique << kwsel_unique", False),
    ("(kwsel_fold_case >> kwsel_unique)", False),  # parenthesized, as a template argument must be
]

SOURCE = """#include "kwsel/kwsel_ct.h"
inline constexpr char list[] = "add|list";
#ifdef CALL
int main() { return kwsel_ct<list, %(rule)s>("a"); }
#else
static_assert(kwsel_ct_fits<list, %(rule)s>);
#endif
"""


def compile_source(compiler, include_root, text, call):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
    try:
        command = [compiler, "-std=c++17", "-fsyntax-only", "-I", include_root, f.name]
        if call:
            command.insert(1, "-DCALL")
        r = subprocess.run(command, capture_output=True, text=True)
        return r.returncode == 0, r.stdout + r.stderr
    finally:
        os.unlink(f.name)


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("compiler")
    ap.add_argument("include_root")
    args = ap.parse_args(argv[1:])
    compiler, include_root = args.compiler, args.include_root
    wrong = []
    for rule, taken in CASES:
        text = SOURCE % {"rule": rule}
        fits, _ = compile_source(compiler, include_root, text, call=False)
        compiles, output = compile_source(compiler, include_root, text, call=True)
        errors = [line for line in output.splitlines()
                  if " error: " in line or line.startswith("error: ")]
        if fits != taken:
            wrong.append("%s: kwsel_ct_fits is %s" % (rule, str(fits).lower()))
        if compiles != taken:
            wrong.append("%s: kwsel_ct %s" % (rule, "compiles" if compiles else "does not compile"))
        refusal = REFUSED_AS.get(rule, REFUSAL)
        if not compiles and (len(errors) != 1 or refusal not in errors[0]):
            wrong.append("%s: the errors are not the one refusal:\n  %s"
                         % (rule, "\n  ".join(errors)))
    for line in wrong:
        print(line)
    print("%d rules, %d wrong" % (len(CASES), len(wrong)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
