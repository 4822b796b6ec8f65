"""Paired rounds of a Google Benchmark program of the suite (kwsel_bench, kwsel_scaling), and what
the scripts need to know of its benchmarks: their names, the techniques and their semantics.

A round is one process pinned to one CPU that runs every benchmark involved once, in an order
Google Benchmark shuffles anew in every process (--benchmark_enable_random_interleaving with one
repetition), so that a change in the machine's load meets every technique of a round alike and
round k of A pairs with round k of B. A run twice over (a technique compared with itself) gives
each benchmark two repetitions per round, shuffled among the others, and draws by lot which of
the two is the first sample.

The merged report keeps Google Benchmark's JSON form (its "context" and one "benchmarks" entry
per run, run_type "iteration"), each entry with the round ("round") and the sample ("sample", 0
or 1) it belongs to, so the chart commands read it as they read the program's own output.
"""
import json
import os
import random
import resource
import statistics
import subprocess
import sys

import cpu as cpu_use

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# What key each technique selects, and what it is, in the words the programs'
# --list_techniques uses.
WHOLE_WORD, LEADING_PART, KEYWORD_BEGINS_KEY = "whole_word", "leading_part", "keyword_begins_key"
UNIQUE_ABBREVIATION = "unique_abbreviation"
LEADING_PART_ANY_CASE, WHOLE_WORD_ANY_CASE = "leading_part_any_case", "whole_word_any_case"
BASELINE, WALKING_FORM, COMPILED_FORM, PEER = "baseline", "walking_form", "compiled_form", "peer"


def output(argv, env=None, preexec_fn=None):
    """The standard output of `argv`; when it fails, ends the script with the program's own
    standard error and status, not a traceback."""
    r = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True, env=env,
                       preexec_fn=preexec_fn)
    if r.returncode != 0:
        sys.exit("%s failed (status %d)%s" % (" ".join(argv), r.returncode,
                                              ":\n" + r.stderr.rstrip() if r.stderr.strip()
                                              else ", with nothing on its standard error"))
    return r.stdout


def listed(program):
    """[(technique, semantics)] as `program` lists them (its --list_techniques), in its order."""
    out = output([program, "--list_techniques"])
    return [tuple(line.split("\t")[:2]) for line in out.splitlines() if line.strip()]


def _listed_items(report):
    """[[technique, semantics, family]] from the JSON's context "techniques"
    ("name:semantics:family,..."); a file written before the programs listed families has none."""
    listed = report.get("context", {}).get("techniques", "")
    return [item.split(":") for item in listed.split(",") if ":" in item]


def listed_in(report):
    """[(technique, semantics)] as the program that wrote `report` lists them: it writes its
    --list_techniques into the JSON's context as "techniques". Empty for a file without it."""
    return [tuple(item[:2]) for item in _listed_items(report)]


def semantics_of(report, technique):
    """One of the semantics words above (WHOLE_WORD, LEADING_PART, ...), or None: what the
    program that wrote `report` says of `technique`."""
    return dict(listed_in(report)).get(technique)


def family_of(report, technique):
    """BASELINE, WALKING_FORM, COMPILED_FORM, PEER, or None: what the program that wrote `report`
    says `technique` is (None where the file lists no family for it)."""
    return {item[0]: item[2] for item in _listed_items(report) if len(item) > 2}.get(technique)


def selected_shares(report):
    """{benchmark name: the share of its keys on which its technique selects a keyword} as the
    programs count it after the timed loop (their counter "selected"); a program built before
    they counted it gives none."""
    return {b["run_name"]: b["selected"] for b in report.get("benchmarks", [])
            if "selected" in b}


def unlike(share_a, share_b):
    """Whether two benchmarks of one case do unlike work: one technique selects a keyword on none
    of the case's keys, the other on some, so their times are a rejection's against a dispatch's.
    An unknown share (an older program) says nothing."""
    if share_a is None or share_b is None:
        return False
    return (share_a == 0) != (share_b == 0)


def dispatching(shares, names):
    """Of the benchmarks `names` of one case, those whose technique selects a keyword on some of
    its keys, where any does; else all of them: the ones a fastest can be named among."""
    some = [n for n in names if shares.get(n, 1) != 0]
    return some or list(names)


def repetitions(report):
    """The most repetitions (or rounds) any benchmark of `report` ran."""
    counts = [b.get("repetitions", 1) for b in report["benchmarks"]]
    return max(counts) if counts else 0


def benchmark_names(program):
    """Every benchmark of `program`, in its order."""
    out = output([program, "--benchmark_list_tests=true"])
    return [line.strip() for line in out.splitlines() if line.strip()]


def technique_of(name):
    """kind/technique/case -> technique."""
    return name.split("/")[1]


def case_of(name):
    """kind/technique/case -> kind/case: what a benchmark measures, whichever technique."""
    kind, _, case = name.split("/", 2)
    return kind + "/" + case


def exact_filter(names):
    """A --benchmark_filter that selects exactly `names`."""
    for n in names:
        if not all(c.isalnum() or c in "_/" for c in n):
            raise ValueError("benchmark name %r needs escaping in a filter" % n)
    return "^(%s)$" % "|".join(names)


# Where a process's shared libraries lie, by its layout. Linux draws the places of the shared
# libraries, the heap and the stack anew for every process, and some techniques read addresses:
# Abseil's hash is seeded by the address of a variable in its shared library and its tables salt
# their probes with their own address, so `flat_hash_map` on `misses` took about 16 ns in some
# processes of one binary and about 21 in others. Every benchmark process runs with that drawing
# off (setarch -R, util-linux), so one layout is one address layout and its rounds repeat it; and
# as the kernel puts the libraries below the room it keeps for the stack, a stack limit of
# PLACEMENT_BASE plus one page per layout moves them by a page per layout, so that the layouts
# sample those addresses as they sample the code's (and layout i of two builds shares them).
PLACEMENT_BASE = 256 << 20  # bytes: above the least room the kernel keeps (128 MiB)
PAGE = 4096


def placed(argv, layout):
    """(argv, preexec_fn) that run `argv` at the fixed address layout of `layout` (0, 1, ...):
    the same addresses in every process of one layout, the libraries elsewhere in another."""
    limit = PLACEMENT_BASE + layout * PAGE

    def limit_stack():
        _, hard = resource.getrlimit(resource.RLIMIT_STACK)
        resource.setrlimit(resource.RLIMIT_STACK, (
            limit if hard == resource.RLIM_INFINITY else min(limit, hard), hard))

    return ["setarch", "-R", *argv], limit_stack


def _one_round(program, names, cpu, min_time, twice, extra, env=None, layout=0):
    """The runs of one process of `program` pinned to `cpu` at the address layout of `layout`
    (placed above) that runs the benchmarks `names`, in the program's order, each with its
    position in the order they ran in."""
    argv, preexec_fn = placed(
        ["taskset", "-c", str(cpu), program, "--benchmark_filter=" + exact_filter(names),
         "--benchmark_min_time=%g" % min_time,
         "--benchmark_repetitions=%d" % (2 if twice else 1),
         "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=false", "--benchmark_format=json", *extra], layout)
    report = json.loads(output(argv, env, preexec_fn))
    rank = {n: i for i, n in enumerate(names)}
    runs = [b for b in report["benchmarks"] if b["run_type"] == "iteration"]
    # Kept in the program's order, so readers need not sort; the order they ran in is kept
    # beside.
    for position, b in enumerate(runs):
        b["position_in_round"] = position
    runs.sort(key=lambda b: (rank.get(b["run_name"], len(rank)), b.get("repetition_index", 0)))
    return report["context"], runs


def _progress(r, rounds):
    if sys.stderr.isatty():
        print("\rround %d of %d ..." % (r + 1, rounds), end="", file=sys.stderr, flush=True)


def run_rounds(program, names, cpu, rounds, min_time, twice=False, extra=(), seed=1):
    """The merged report of `rounds` rounds of the benchmarks `names` on `cpu`; its context
    gains "rounds", "cpu" and "others_share" (the share of the CPU's time others took)."""
    lot = random.Random(seed)
    watch = cpu_use.CpuWatch(cpu).start()
    merged = {"context": {}, "benchmarks": []}
    for r in range(rounds):
        _progress(r, rounds)
        context, runs = _one_round(program, names, cpu, min_time, twice, extra)
        merged["context"] = merged["context"] or context
        first_sample = {b["run_name"]: lot.randrange(2) for b in runs}
        for b in runs:
            b["round"] = r
            b["sample"] = b.get("repetition_index", 0) ^ first_sample[b["run_name"]] \
                if twice else 0
            b["repetitions"] = rounds
            merged["benchmarks"].append(b)
    if sys.stderr.isatty():
        print(file=sys.stderr)
    merged["context"].update(rounds=rounds, cpu=cpu, others_share=watch.stop())
    return merged


# How far the environment's size moves the stack between rounds: every placement of a page.
STACK_SHIFT = 4096


def run_layout_rounds(processes, cpu, rounds, min_time, twice=False, extra=(), seed=1):
    """run_rounds over layouts: `processes` is [(sample, layout, program, names)], and every
    round runs each of them once, in an order drawn anew per round, all with one environment
    whose size (a variable of 0 to STACK_SHIFT - 1 characters, drawn per round) moves the stack
    when there are two layouts or more. Each run gains "layout"; its "sample" is the process's
    (or, with `twice`, the one of its two repetitions drawn by lot), and the context gains
    "layouts" (their count) beside what run_rounds gives."""
    lot = random.Random(seed)
    layouts = len({layout for _, layout, _, _ in processes})
    watch = cpu_use.CpuWatch(cpu).start()
    merged = {"context": {}, "benchmarks": []}
    for r in range(rounds):
        _progress(r, rounds)
        env = dict(os.environ, KWSEL_STACK_SHIFT="x" * lot.randrange(STACK_SHIFT))
        for sample, layout, program, names in lot.sample(processes, len(processes)):
            context, runs = _one_round(program, names, cpu, min_time, twice, extra,
                                       env if layouts > 1 else None, layout)
            merged["context"] = merged["context"] or context
            first_sample = {b["run_name"]: lot.randrange(2) for b in runs}
            for b in runs:
                b.update(round=r, layout=layout, repetitions=rounds, sample=(
                    b.get("repetition_index", 0) ^ first_sample[b["run_name"]] if twice
                    else sample))
                merged["benchmarks"].append(b)
    if sys.stderr.isatty():
        print(file=sys.stderr)
    merged["context"].update(rounds=rounds, cpu=cpu, others_share=watch.stop(), layouts=layouts)
    return merged


def ns(run):
    """A run's time per iteration in ns."""
    return run["real_time"] * SCALE[run["time_unit"]]


def quartiles(sample):
    """First quartile, median and third quartile of a sample of two values or more, interpolated
    between the nearest ranks (the statistics module's inclusive method, numpy's linear)."""
    return statistics.quantiles(sample, n=4, method="inclusive")


def samples(report, value=ns):
    """{(run_name, sample): {round: value}} of a merged report's runs; over layouts,
    {(run_name, sample): {(layout, round): value}}."""
    result = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "iteration" and "round" in b:
            key = (b["layout"], b["round"]) if "layout" in b else b["round"]
            result.setdefault((b["run_name"], b.get("sample", 0)), {})[key] = value(b)
    return result


def paired(a, b):
    """The values of two {round: value} in the rounds both have, as two lists in round order;
    of two {(layout, round): value} of two layouts or more, as two lists of one list per layout,
    each in round order (of one layout, as two lists)."""
    common = sorted(set(a) & set(b))
    if common and isinstance(common[0], tuple) and len({k[0] for k in common}) > 1:
        layouts = sorted({layout for layout, _ in common})
        return ([[a[k] for k in common if k[0] == layout] for layout in layouts],
                [[b[k] for k in common if k[0] == layout] for layout in layouts])
    return [a[r] for r in common], [b[r] for r in common]


def values(sample):
    """The values of one {round: value} or {(layout, round): value}: a list, or one list per
    layout."""
    return paired(sample, sample)[0]
