#!/usr/bin/python3
"""The project's mutation check: do the tests catch plausible faults in what is measured?

Each mutant in tools/mutation/mutants.py is one exact text replacement in one file. For each, the check
applies it to a scratch copy of the tree, rebuilds the 64-bit Linux program, its tests and the
comparison suite, runs the unit and end-to-end tests (not memcheck, nor the checks of cost, the
instruction-count gate and the comparison with a straight implementation, which would catch most
changes to measured code by their cost alone, nor the formatting check), and prints one line. A
mutant outside the suite is tried first against the program's and the facility's tests alone,
built alone: most die there, before the suite is rebuilt.

  killed    NAME  (by the first failing test)
  survived  NAME  every test passed: a fault the tests do not see
  stale     NAME  the text to replace is no longer in the file (or is there more than once):
                  the list has fallen behind the code and must be brought up to date
  killed    NAME  (by the compile of a test: a static assertion of the facility or of the test, or
                  a constant evaluation, failed in a test's own source, as when the compiled form
                  refuses a list its tests hold it to, or reads past a key a test evaluates at
                  compile time)
  unbuilt   NAME  the mutant does not compile otherwise: not a plausible fault, the list must
                  change

It ends with status 0 only when every mutant was killed. The scratch copies live under
build/mutate/; the working tree is never changed. Needs nothing beyond Python's standard library.

usage: tools/mutation/mutate.py [--workers N] [--only SUBSTRING]... [--list]
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
import cli  # noqa: E402
import mutants as mutant_list  # noqa: E402

# Tests the mutants run against: everything of the linux-x64 build but memcheck, the checks of
# cost (the instruction-count gate, the comparison with a straight implementation), and the checks
# of the files themselves (formatting: the scratch copy is no git checkout; the figures of
# docs/results.md; the mutant list against the code, which every mutant changes).
EXCLUDED_LABELS = "memcheck|callgrind"
EXCLUDED_TESTS = ("^(format|results_instructions|instruction_counts|straight_comparison"
                  "|mutation_list)$")
# How long a build may take: a scratch tree's first is the whole suite, its largest keyword sets
# included, and a mutant of a header they include rebuilds them all, while the other workers
# build too. The tests get run()'s default.
BUILD_SECONDS = 3600
# A mutant of what the program and the facility's tests are built from is tried first against
# those tests alone, built alone: most die there, before the comparison suite and its largest
# keyword sets are built again. One that survives them goes on to the whole build and every test.
# Nothing under these folders reaches the program's and the facility's tests.
FIRST_STAGE_TARGETS = ["kwsel64", "tests/all"]
FIRST_STAGE_LABELS = "unit|e2e|consumer"
SUITE_ONLY = ("suite/", "tools/", "fuzz/")


def source_files():
    out = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         cwd=ROOT, capture_output=True, check=True).stdout
    return [f for f in out.decode().split("\0") if f and os.path.isfile(os.path.join(ROOT, f))]


# ninja's line for a step that failed, and the compilers' words for a static assertion that failed
# or a constant evaluation that did (g++: "static assertion failed", "non-constant condition for
# static assertion", "... is not a constant expression", and for a read past an array, "array
# subscript value ... is outside the bounds of array type"; clang: "static assertion failed",
# "static_assert expression is not an integral constant expression", "constexpr variable ... must
# be initialized by a constant expression").
FAILED_STEP = re.compile(r"^FAILED: (\S+)", re.M)
STATIC_ASSERTION = re.compile(
    r"static assertion failed|non-constant condition for static assertion"
    r"|static_assert expression is not an integral constant|is not a constant expression"
    r"|must be initialized by a constant expression|array subscript value .* is outside the "
    r"bounds of array type")
TEST_OBJECT = re.compile(r"(^|/)tests/")


def compile_time_kill(output):
    """The object of a test whose compile a static assertion failed, where every failed step of
    the build is such a test's: the tests caught the mutant at compile time. Else None."""
    failed = FAILED_STEP.findall(output)
    if failed and all(TEST_OBJECT.search(f) for f in failed) and STATIC_ASSERTION.search(output):
        return failed[0]
    return None


def build_verdict(r):
    """A failed build's verdict: killed by a test's compile, or unbuilt."""
    caught = compile_time_kill(r.stdout + r.stderr)
    return ("killed", "by the compile of " + caught) if caught else ("unbuilt", "")


def run(cmd, cwd=None, timeout=900):
    return subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout)


class Worker:
    """A scratch copy of the tree with a build of its own."""

    def __init__(self, number):
        self.base = os.path.join(ROOT, "build", "mutate", "w%d" % number)
        self.src = os.path.join(self.base, "src")
        self.build = os.path.join(self.base, "build")

    def prepare(self):
        # Only files that differ are written, and with a new time, so the build sees every change
        # and rebuilds no more than it must.
        wanted = set(source_files())
        for f in wanted:
            target = os.path.join(self.src, f)
            with open(os.path.join(ROOT, f), "rb") as src:
                content = src.read()
            if os.path.isfile(target):
                with open(target, "rb") as old:
                    if old.read() == content:
                        continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(content)
            shutil.copymode(os.path.join(ROOT, f), target)
        for folder, _, files in os.walk(self.src):
            for name in files:
                path = os.path.join(folder, name)
                if os.path.relpath(path, self.src) not in wanted:
                    os.remove(path)
        r = run(["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DKWSEL_SUITE=ON"])
        if r.returncode != 0:
            sys.exit("mutate: cannot configure the scratch build:\n" + r.stdout + r.stderr)
        r = run(["cmake", "--build", self.build], timeout=BUILD_SECONDS)
        if r.returncode != 0:
            sys.exit("mutate: the unchanged tree does not build:\n" + r.stdout[-4000:])

    def tests(self, *selection):
        """None when every test (of `selection`, ctest's options) passes, else the name of a
        failing test."""
        r = run(["ctest", "--test-dir", self.build, "-j", "8", "--stop-on-failure",
                 "--timeout", "120", "-LE", EXCLUDED_LABELS, "-E", EXCLUDED_TESTS, *selection])
        if r.returncode == 0:
            return None
        # "  30 - Signals/KeyWaitSignal.Restores.../SIGHUP  # GetParam() = 1 (Failed)"
        failed = re.findall(r"^\s*\d+ - (.+?) \((?:Failed|Timeout|Not Run|SEGFAULT|[^)]*)\)\s*$",
                            r.stdout, re.M)
        if not failed:
            return "ctest status %d" % r.returncode
        return failed[0].split("  #")[0].strip()

    def try_mutant(self, m):
        path = os.path.join(self.src, m["file"])
        with open(path, encoding="utf-8") as f:
            original = f.read()
        if original.count(m["old"]) != 1:
            return "stale", "the text occurs %d times" % original.count(m["old"])
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(m["old"], m["new"]))
            if not m["file"].startswith(SUITE_ONLY):
                r = run(["cmake", "--build", self.build, "--target", *FIRST_STAGE_TARGETS],
                        timeout=BUILD_SECONDS)
                if r.returncode != 0:
                    return build_verdict(r)
                failed = self.tests("-L", FIRST_STAGE_LABELS)
                if failed:
                    return "killed", "by " + failed
            r = run(["cmake", "--build", self.build], timeout=BUILD_SECONDS)
            if r.returncode != 0:
                return build_verdict(r)
            failed = self.tests()
            return ("killed", "by " + failed) if failed else ("survived", "")
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            # Keep the file's time new, so the next build sees the change back.
            os.utime(path, None)


def main(argv):
    ap = cli.parser(__doc__)
    ap.add_argument("--workers", type=int,
                    default=max(1, min(4, len(os.sched_getaffinity(0)) // 4)))
    ap.add_argument("--only", action="append", metavar="SUBSTRING",
                    help="only the mutants whose name contains this (given again: or that)")
    ap.add_argument("--list", action="store_true", help="list the mutants and stop")
    args = ap.parse_args(argv[1:])

    chosen = [m for m in mutant_list.MUTANTS
              if not args.only or any(part in m["name"] for part in args.only)]
    if args.list:
        for m in chosen:
            print("%-40s %s" % (m["name"], m["file"]))
        return 0
    if not chosen:
        sys.exit("mutate: no mutant matches")

    started = time.time()
    workers = [Worker(n) for n in range(min(args.workers, len(chosen)))]
    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(Worker.prepare, workers))
    broken = workers[0].tests()
    if broken:
        sys.exit("mutate: the unchanged tree fails its tests (%s)" % broken)
    print("%d mutants, %d workers, scratch builds ready in %.0f s" %
          (len(chosen), len(workers), time.time() - started))

    queue = list(chosen)
    results = {}

    def drain(worker):
        while True:
            try:
                m = queue.pop(0)
            except IndexError:
                return
            verdict, detail = worker.try_mutant(m)
            results[m["name"]] = (verdict, detail)
            print("%-9s %-40s %s" % (verdict, m["name"], detail), flush=True)

    with concurrent.futures.ThreadPoolExecutor(len(workers)) as pool:
        list(pool.map(drain, workers))

    counts = {}
    for verdict, _ in results.values():
        counts[verdict] = counts.get(verdict, 0) + 1
    print("%s in %.0f s" % (", ".join("%d %s" % (n, v) for v, n in sorted(counts.items())),
                            time.time() - started))
    return 0 if counts.get("killed", 0) == len(chosen) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
