#!/usr/bin/python3
"""What a script needs beyond Python's standard library, checked in one place.

A script imports this file by path and asks for a module only where it uses it, after its own
arguments are read, so that --help always works and a run that needs no plotting never imports
matplotlib. A module that cannot be imported ends the script with one line on standard error,
naming the module, its Debian package and the interpreter, such as "results.py: needs the Python
module matplotlib (Debian package python3-matplotlib), which /usr/local/bin/python3 cannot
import", and with status 3 (MISSING), which no script uses for anything else (argparse ends with
2 on a wrong command line).

`needs.py --check MODULE...` names, one a line, the modules this interpreter lacks, with their
packages, and ends with status 3 if it lacks any: CMake asks it when it picks a Python.
"""
import importlib
import os
import sys

MISSING = 3
PACKAGES = {"matplotlib": "python3-matplotlib", "scipy": "python3-scipy",
            "numpy": "python3-numpy"}


def lacking(modules):
    """The modules of `modules` this interpreter cannot import."""
    absent = []
    for name in modules:
        try:
            importlib.import_module(name)
        except ImportError:
            absent.append(name)
    return absent


def describe(name):
    return "the Python module %s (Debian package %s)" % (
        name, PACKAGES.get(name.split(".")[0], "python3-" + name.split(".")[0]))


def require(script, *modules):
    """Imports every module of `modules` and returns the first, or ends the script with one line
    naming the first that is missing and status MISSING."""
    absent = lacking(modules)
    if absent:
        print("%s: needs %s, which %s cannot import" % (os.path.basename(script),
                                                        describe(absent[0]), sys.executable),
              file=sys.stderr)
        sys.exit(MISSING)
    return importlib.import_module(modules[0])


def pyplot(script):
    """matplotlib's pyplot, drawing into files only (no display needed)."""
    matplotlib = require(script, "matplotlib")
    matplotlib.use("Agg")
    return importlib.import_module("matplotlib.pyplot")


def main(argv):
    import cli  # beside this file, which a script has on its path to import this one
    ap = cli.parser(__doc__)
    ap.add_argument("--check", nargs="+", metavar="MODULE", required=True)
    absent = lacking(ap.parse_args(argv[1:]).check)
    for name in absent:
        print(describe(name))
    return MISSING if absent else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
