#!/usr/bin/python3
"""Checks that the scaling sets' generator refuses a set by kwsel_ct's own limits.

usage: tests/kwsel_ct_limits_in_step.py HEADER GENERATOR

HEADER is kwsel/include/kwsel/kwsel_ct.h, whose limits are the macros KWSEL_CT_MAX_LIST_ARRAY,
KWSEL_CT_MAX_PARTS and KWSEL_CT_MAX_LONGEST, from which its public constants kwsel_ct_max_* are
made; GENERATOR is suite/scaling/scaling_sets.py, whose CT_MAX_ARRAY, CT_MAX_PARTS and
CT_MAX_LONGEST must be the same numbers. Each difference is printed, and the status is 1 if there
is any. Needs nothing beyond Python's standard library.
"""
import importlib.util
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402

# The header's macro, its public constant, and the generator's name, for each limit.
LIMITS = [
    ("KWSEL_CT_MAX_LIST_ARRAY", "kwsel_ct_max_list_array", "CT_MAX_ARRAY"),
    ("KWSEL_CT_MAX_PARTS", "kwsel_ct_max_parts", "CT_MAX_PARTS"),
    ("KWSEL_CT_MAX_LONGEST", "kwsel_ct_max_longest", "CT_MAX_LONGEST"),
]


def header_limits(path):
    """Each limit's number in the header, where its constant is made from its macro; a problem
    is a string instead."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = {}
    for macro, constant, _ in LIMITS:
        defined = re.findall(r"^#define %s (\d+)\b" % macro, text, re.M)
        if len(defined) != 1:
            found[macro] = "%s: %d definitions of %s, not one" % (path, len(defined), macro)
        elif not re.search(r"\b%s = %s;" % (constant, macro), text):
            found[macro] = "%s: %s is not made from %s" % (path, constant, macro)
        else:
            found[macro] = int(defined[0])
    return found


def generator_limits(path):
    """The generator's limits, as the module holds them once imported."""
    source = importlib.util.spec_from_file_location("scaling_sets", path)
    module = importlib.util.module_from_spec(source)
    source.loader.exec_module(module)
    return {name: getattr(module, name, None) for _, _, name in LIMITS}


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("header")
    ap.add_argument("generator")
    args = ap.parse_args(argv[1:])
    header = header_limits(args.header)
    generator = generator_limits(args.generator)
    wrong = 0
    for macro, constant, name in LIMITS:
        if isinstance(header[macro], str):
            print(header[macro])
            wrong += 1
        elif generator[name] != header[macro]:
            print("%s: %s is %s, kwsel_ct's %s is %d" % (args.generator, name, generator[name],
                                                        constant, header[macro]))
            wrong += 1
        else:
            print("%s = %s = %d" % (constant, name, header[macro]))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
