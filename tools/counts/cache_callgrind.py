#!/usr/bin/python3
"""Simulates with valgrind's callgrind the data caches of this machine under techniques of
kwsel_scaling over every set, and prints per match the instructions, the data reads, the
first-level data misses and the second-level misses, as Markdown tables.

usage: tools/counts/cache_callgrind.py KWSEL_SCALING [JOBS] [--techniques T,T,...] [--warm N]

The caches simulated are this machine's, read from /sys/devices/system/cpu/cpu0/cache: the
first-level data and instruction caches and, as callgrind's last level, the second-level cache
(its misses are those that go past the second level). The figures are of the passes after the
first, whose lines are already cached as a program matching many keys has them: each count is
`KWSEL_SCALING --passes N TECHNIQUE SET` with N = 1 and N = 1 + WARM (default 4), collected only
inside the timed passes, the first subtracted from the second and divided by the keys of the WARM
passes. The runs go through tools/lib/callgrind.py in its fixed environment, JOBS at a time
(default: the CPUs this process may use). Default techniques: kwsel_ct, kwsel_ct_unique,
kwsel_ct_fold, gperf, gperf_icase. Needs Debian's valgrind, and nothing beyond Python's standard
library.
"""
import concurrent.futures
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import callgrind  # noqa: E402
import cli  # noqa: E402
import rounds  # noqa: E402

CACHES = "/sys/devices/system/cpu/cpu0/cache"
DEFAULT_TECHNIQUES = "kwsel_ct,kwsel_ct_unique,kwsel_ct_fold,gperf,gperf_icase"


def cache_geometry(level, kind):
    """(bytes, ways, line bytes) of the CPU's cache of that level and type, as callgrind takes
    them, or None."""
    for index in sorted(os.listdir(CACHES)):
        if not index.startswith("index"):
            continue

        def read(name):
            with open(os.path.join(CACHES, index, name)) as f:
                return f.read().strip()

        if read("level") == str(level) and read("type") == kind:
            size = read("size")
            scale = {"K": 1024, "M": 1024 * 1024}.get(size[-1], 1)
            return (int(size.rstrip("KM")) * scale, int(read("ways_of_associativity")),
                    int(read("coherency_line_size")))
    return None


def simulation_options():
    """callgrind's cache options for this machine: D1 and I1 its first level, LL its second."""
    options = ["--cache-sim=yes"]
    for flag, level, kind in (("--D1", 1, "Data"), ("--I1", 1, "Instruction"),
                              ("--LL", 2, "Unified")):
        geometry = cache_geometry(level, kind)
        if geometry is None:
            sys.exit("no %s cache of level %d in %s" % (kind.lower(), level, CACHES))
        options.append("%s=%d,%d,%d" % ((flag,) + geometry))
    return options


def events(program, technique, set_name, passes, options):
    """The events of `passes` timed passes, and the keys they matched."""
    profile = callgrind.run(["kwsel_scaling", "--passes", str(passes), technique, set_name],
                            executable=program, collect="*timed_pass*", options=options)
    if not profile.events:
        sys.exit("no count for %s over %s" % (technique, set_name))
    return profile.events, int(profile.output.split()[1])


def warm(program, technique, set_name, extra, options):
    """Per match of the passes after the first: {event: count}."""
    first, first_keys = events(program, technique, set_name, 1, options)
    more, more_keys = events(program, technique, set_name, 1 + extra, options)
    keys = more_keys - first_keys
    # callgrind leaves out the trailing events of a total that are 0.
    return {e: (more.get(e, 0) - first.get(e, 0)) / keys
            for e in ("Ir", "Dr", "Dw", "D1mr", "D1mw", "DLmr", "DLmw")}


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("program", metavar="KWSEL_SCALING")
    ap.add_argument("jobs", metavar="JOBS", type=int, nargs="?",
                    default=len(os.sched_getaffinity(0)))
    ap.add_argument("--techniques", default=DEFAULT_TECHNIQUES)
    ap.add_argument("--warm", type=int, default=4)
    args = ap.parse_args(argv[1:])
    if args.jobs < 1:
        ap.error("JOBS: at least 1")
    if args.warm < 1:
        ap.error("--warm: at least 1 pass")
    techniques = args.techniques.split(",")
    options = simulation_options()
    sets = [line.split()[0] for line in rounds.output([args.program, "--list_sets"]).splitlines()]
    listed = set(line.split("\t")[0]
                 for line in rounds.output([args.program, "--list_techniques"]).splitlines())
    unknown = [t for t in techniques if t not in listed]
    if unknown:
        ap.error("no technique %s in %s" % (", ".join(unknown), args.program))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {(t, s): pool.submit(warm, args.program, t, s, args.warm, options)
                   for t in techniques for s in sets}
        figures = {key: f.result() for key, f in futures.items()}

    print("Caches simulated: " + ", ".join(o.split("=", 1)[1] + " (" + o[2:4] + ")"
                                           for o in options[1:]) + " (bytes, ways, line)")
    for title, fmt, value in (
            ("instructions per match", "%.1f", lambda e: e["Ir"]),
            ("data reads per match", "%.1f", lambda e: e["Dr"]),
            ("first-level data misses per match", "%.3f", lambda e: e["D1mr"] + e["D1mw"]),
            ("second-level misses per match", "%.4f", lambda e: e["DLmr"] + e["DLmw"])):
        print()
        print("| %s | " % title + " | ".join(sets) + " |")
        print("|---|" + "---:|" * len(sets))
        for t in techniques:
            print("| `%s` | " % t + " | ".join(fmt % value(figures[(t, s)]) for s in sets) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
