"""Runs a program under valgrind's callgrind and reads, per function, its calls and inclusive cost.

The project's one way to count instructions: the gate, the scaling counts, the straight
comparison, the agreement check and the published figures all count through run().

Counts are taken in one fixed environment, so they depend on the binary and its arguments only:
no variables but these, glibc's string functions pinned to the SSE2 versions every x86-64 has
(otherwise glibc picks them by processor: an AVX2 wcscmp, or an SSE4.1 wcslen, costs
differently), the C locale (wcstol reads it) and every symbol bound at start (a lazy binding
would charge its resolver to the first call); the program is started as ./NAME from a directory
of its own, so neither the caller's working directory nor the build tree's path reaches it.
"""
import os
import re
import subprocess
import tempfile

ENVIRONMENT = {
    "PATH": "/usr/bin:/bin",
    "LC_ALL": "C",
    "LD_BIND_NOW": "1",
    "GLIBC_TUNABLES": "glibc.cpu.hwcaps=-AVX2,-AVX512F,-AVX512VL,-AVX512BW,-EVEX,-BMI2,"
                      "-SSSE3,-SSE4_1,-SSE4_2",
}

# The C library's string functions: what they execute depends a little on where their arguments
# sit in memory (aligned or not, near a page's end or not).
STRING_FUNCTION = re.compile(r"^_*(w?mem|str|wcs)n?(cmp|len)")


class Profile:
    """Per function name: calls received and their inclusive cost; per call edge the same."""

    def __init__(self):
        self.calls = {}
        self.inclusive = {}
        self.edges = {}  # {caller: {callee: [calls, inclusive cost]}}
        self.total = 0  # every instruction collected
        self.events = {}  # every event collected by name (Ir; with a cache simulation D1mr, ...)
        self.output = ""  # what the program wrote on standard output

    def per_call(self, fn):
        return self.inclusive[fn] / self.calls[fn]

    def string_calls(self, fn, skip):
        """(calls, inclusive cost) of the string functions that fn calls, directly or through
        other functions, leaving out the subtrees of functions whose name matches `skip`."""
        calls = cost = 0
        seen, todo = set(), [fn]
        while todo:
            f = todo.pop()
            if f in seen:
                continue
            seen.add(f)
            for callee, (n, c) in self.edges.get(f, {}).items():
                if STRING_FUNCTION.search(callee.split("(")[0]):
                    calls, cost = calls + n, cost + c
                elif not skip.search(callee):
                    todo.append(callee)
        return calls, cost


def parse(path):
    """Reads a callgrind output file (names compressed or not)."""
    profile = Profile()
    names = {}
    caller = callee = None
    pending = False
    event_names = []

    def name(entry):
        m = re.match(r"\((\d+)\)(?: (.*))?$", entry)
        if not m:
            return entry
        if m.group(2):
            names[m.group(1)] = m.group(2)
        return names[m.group(1)]

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if pending:
                # The line after calls= holds the inclusive cost of those calls.
                cost = int(line.split()[1])
                profile.inclusive[callee] = profile.inclusive.get(callee, 0) + cost
                profile.edges[caller][callee][1] += cost
                pending = False
            elif line.startswith("fn="):
                caller = name(line[3:])
            elif line.startswith("cfn="):
                callee = name(line[4:])
            elif line.startswith("events:"):
                event_names = line.split()[1:]
            elif line.startswith(("summary:", "totals:")):
                profile.total = int(line.split()[1])
                profile.events = dict(zip(event_names, (int(v) for v in line.split()[1:])))
            elif line.startswith("calls="):
                n = int(line[6:].split()[0])
                profile.calls[callee] = profile.calls.get(callee, 0) + n
                profile.edges.setdefault(caller, {}).setdefault(callee, [0, 0])[0] += n
                pending = True
    return profile


def run(cmd, executable=None, collect=None, options=()):
    """Runs cmd (argv[0] as given, the program from `executable`) under callgrind: a Profile.
    `collect`, a function name pattern, counts only inside the functions it matches; `options`
    are callgrind's own (such as --cache-sim=yes), before the program."""
    fd, out_file = tempfile.mkstemp(prefix="kwsel-callgrind.")
    os.close(fd)
    try:
        valgrind = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file]
        if collect is not None:
            valgrind.append("--toggle-collect=" + collect)
        valgrind += list(options)
        link_dir = None
        if executable is not None:
            # The program sees valgrind's first argument as argv[0], and its length shifts where
            # the program's strings land: a link "./NAME" in a directory of its own keeps that
            # the same wherever the build tree is.
            link_dir = tempfile.mkdtemp(prefix="kwsel-callgrind.")
            os.symlink(os.path.abspath(executable), os.path.join(link_dir, cmd[0]))
            cmd = ["./" + cmd[0]] + cmd[1:]
        try:
            result = subprocess.run(valgrind + cmd, stdin=subprocess.DEVNULL, capture_output=True,
                                    text=True, check=True, env=ENVIRONMENT, cwd=link_dir)
        finally:
            if link_dir is not None:
                os.remove(os.path.join(link_dir, cmd[0][2:]))
                os.rmdir(link_dir)
        profile = parse(out_file)
        profile.output = result.stdout
        return profile
    finally:
        os.remove(out_file)
