"""Layouts of a program of the suite: the same objects linked again, with its functions and data
placed in another order, so that a comparison can take the placement's effect in.

Layout 0 is the program as built; layout i (i >= 1) is the program's own link command from the
build tree's build.ninja, re-run with one more option that orders the sections by a seed, into
BUILD/layouts/. Nothing is compiled again: the link-time code generation runs as in the build,
and only where the linker puts each function and object changes.

- lld (the clang build: its ThinLTO link gives every function and object a section of its own):
  --shuffle-sections on .text*, .rodata*, .data* and .bss*, with the seed.
- gold (the g++ build, whose link-time objects lld cannot link): -ffunction-sections and
  -fdata-sections at the link, which reach the link-time code generation, and
  --section-ordering-file listing the sections of every function and object of the program as
  built, in an order shuffled by the seed.

A relinked program is kept and reused while it is newer than the program as built.
"""
import fcntl
import os
import random
import subprocess
import sys

LLD_PATTERNS = (".text*", ".rodata*", ".data*", ".bss*")
# The sections g++ gives a function or an object NAME with -ffunction-sections -fdata-sections.
GCC_SECTIONS = (".text.", ".text.unlikely.", ".text.startup.", ".text.hot.", ".rodata.",
                ".data.rel.ro.local.", ".data.rel.ro.", ".data.", ".bss.")


def build_tree(program):
    """The build tree (the directory of build.ninja) that made `program`, symbolic links
    followed; None when there is none."""
    d = os.path.dirname(os.path.realpath(program))
    while True:
        if os.path.exists(os.path.join(d, "build.ninja")):
            return d
        parent = os.path.dirname(d)
        if parent == d:
            return None
        d = parent


def link_command(tree, target):
    """The shell command that links `target` (a path relative to `tree`), as ninja runs it."""
    out = subprocess.run(["ninja", "-C", tree, "-t", "commands", target], capture_output=True,
                         text=True, check=True).stdout.strip().splitlines()
    if not out or " -o %s " % target not in out[-1]:
        raise ValueError("no link command of %s in %s/build.ninja" % (target, tree))
    return out[-1]


def symbols(program):
    """The functions and objects `program` defines, sorted."""
    out = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True,
                         check=True).stdout
    return sorted({f[2] for f in (line.split() for line in out.splitlines())
                   if len(f) == 3 and f[1] in "tTrRdDbB"})


def ordering(names, seed):
    """The lines of a section-ordering file: the sections of `names` in an order drawn by
    `seed`."""
    shuffled = list(names)
    random.Random(seed).shuffle(shuffled)
    return [prefix + name for name in shuffled for prefix in GCC_SECTIONS]


def placement_options(command, seed, program, order_file):
    """The options that give the link `command` the layout of `seed`; writes `order_file` when
    the linker needs one."""
    if "-fuse-ld=lld" in command.split():
        return ["-Wl,--shuffle-sections=%s=%d" % (p, seed) for p in LLD_PATTERNS]
    if "-flto" in command:
        with open(order_file, "w") as f:
            f.write("\n".join(ordering(symbols(program), seed)) + "\n")
        return ["-fuse-ld=gold", "-ffunction-sections", "-fdata-sections",
                "-Wl,--section-ordering-file=" + order_file]
    raise ValueError("a link that is neither lld's nor a link-time optimized one of g++: %s"
                     % command[:80])


def relink(program, seed, avoid_cpu=None):
    """The path of `program` relinked with the layout of `seed`, on the CPUs this process may use
    but `avoid_cpu`: made anew unless a layout newer than `program` is there from the same link
    (the same command, options and ordering)."""
    tree = build_tree(program)
    if tree is None:
        raise ValueError("%s: no build tree (build.ninja) above it to relink it from" % program)
    built = os.path.realpath(program)
    target = os.path.relpath(built, tree)
    out = os.path.join(tree, "layouts", "%s.%d" % (target.replace(os.sep, "_"), seed))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    # One command links a layout at a time; one that waited finds it made.
    with open(out + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        command = link_command(tree, target)
        options = placement_options(command, seed, built, out + ".order")
        command = command.replace(" -o %s " % target,
                                  " -o %s.partial %s " % (out, " ".join(options)), 1)
        link = command
        if os.path.exists(out + ".order"):
            with open(out + ".order") as f:
                link += "\n" + f.read()
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(built) \
                and _read(out + ".link") == link:
            return out
        cpus = os.sched_getaffinity(0) - {avoid_cpu}
        try:
            subprocess.run(command, shell=True, cwd=tree, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True,
                           preexec_fn=lambda: os.sched_setaffinity(0, cpus) if cpus else None)
        except subprocess.CalledProcessError as e:
            raise ValueError("relinking %s with seed %d failed: %s" % (
                target, seed, e.stderr.strip()[-400:]))
        os.replace(out + ".partial", out)  # whole, or not at all, for a command running it
        with open(out + ".link", "w") as f:
            f.write(link)
    return out


def _read(path):
    """The text of `path`, None when there is none."""
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def described(count, first_seed=1):
    """The `count` layouts of a program, in words."""
    return "the program as built and %s" % (
        "its relink with seed %d" % first_seed if count == 2 else
        "its %d relinks with seeds %d to %d" % (count - 1, first_seed, first_seed + count - 2))


def layouts(program, count, first_seed=1, avoid_cpu=None):
    """`count` layouts of `program`: itself as built, then relinked with the seeds first_seed,
    first_seed + 1, ..."""
    if sys.stderr.isatty() and count > 1:
        print("relinking %s: %d layouts ..." % (os.path.basename(program), count - 1),
              file=sys.stderr)
    return [program] + [relink(program, first_seed + i, avoid_cpu) for i in range(count - 1)]
