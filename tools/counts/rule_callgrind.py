#!/usr/bin/python3
"""Counts with valgrind's callgrind the instructions per key of kwsel_ct under each rule, against
kwsel_first, on the workload keywords, the suite's varied stream and the generated sets' streams,
in both key forms, and prints them as Markdown tables.

usage: tools/counts/rule_callgrind.py KWSEL_RULE_COSTS [JOBS]

Each count is one run of `KWSEL_RULE_COSTS RULE FORM WORKLOAD`, collecting only inside the timed
pass (--toggle-collect), divided by the pass's keys: the loop around the match is included and is
the same for every rule, so the differences are the rules' own. The runs go through
tools/lib/callgrind.py, the project's one way to count, in its fixed environment; JOBS at a time
(default: the CPUs this process may use). The folding forms' excess is also given per character
they fold (every character the match packs). Needs valgrind, and nothing beyond Python's standard
library.
"""
import concurrent.futures
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import callgrind  # noqa: E402
import cli  # noqa: E402

RULES = ["first", "unique", "fold", "unique_fold"]
FORMS = ["terminated", "counted"]
SINGLE_KEYS = ["add", "rem", "del", "mov", "set", "get", "mul", "div", "rot", "sub", "sux", "su"]
SETS = ["10", "30", "100", "300", "1000"]


def count(program, rule, form, workload):
    """(instructions per key, characters packed per key) of one pass."""
    profile = callgrind.run(["kwsel_rule_costs", rule, form, workload], executable=program,
                            collect="*timed_pass*")
    words = profile.output.split()
    keys, packed = int(words[1]), int(words[3])
    if not profile.total or not keys:
        sys.exit("no count for %s %s %s" % (rule, form, workload))
    return profile.total / keys, packed / keys


def main(argv):
    program, jobs = cli.callgrind_program_and_jobs(__doc__, "KWSEL_RULE_COSTS", argv[1:])
    workloads = SINGLE_KEYS + ["stream"] + SETS
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {(r, f, w): pool.submit(count, program, r, f, w)
                   for r in RULES for f in FORMS for w in workloads}
        counts = {key: fut.result() for key, fut in futures.items()}
    for form in FORMS:
        print("\n%s key: instructions per key (the pass's loop included); in brackets, the "
              "excess over kwsel_first, and for the folding forms per character packed" % form)
        print("\n| keys | chars packed | kwsel_first | kwsel_unique | kwsel_fold_case "
              "| kwsel_unique \\| kwsel_fold_case |")
        print("|---|---:|---:|---:|---:|---:|")
        rows = list(workloads)
        # The ten workload keywords in one row where every rule counts the same on each.
        keywords = SINGLE_KEYS[:10]
        if all(counts[(r, form, w)] == counts[(r, form, keywords[0])]
               for r in RULES for w in keywords):
            rows = [keywords[0]] + rows[10:]
        for w in rows:
            base, packed = counts[("first", form, w)]
            cells = ["%.2f" % base]
            for r in RULES[1:]:
                n = counts[(r, form, w)][0]
                extra = "%+.2f" % (n - base)
                if r != "unique" and packed:
                    extra += ", %+.2f/char" % ((n - base) / packed)
                cells.append("%.2f (%s)" % (n, extra))
            name = w if w in SINGLE_KEYS or w == "stream" else "set of %s keywords" % w
            if len(rows) < len(workloads) and w == keywords[0]:
                name = "each of %s" % " ".join(keywords)
            print("| %s | %.2f | %s |" % (name, packed, " | ".join(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
