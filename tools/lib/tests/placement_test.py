"""Where the benchmark processes lie in memory (tools/lib/rounds.py's placed): every process of one
layout at the same addresses, its shared libraries, heap and stack alike, and the libraries of
another layout elsewhere; a process reads its own map, so nothing is timed.

usage: placement_test.py   (Linux, with util-linux's setarch)
"""
import os
import subprocess
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import rounds  # noqa: E402


def address_map(layout):
    """The map of one process placed at `layout`: {what is mapped: its first address}."""
    argv, preexec_fn = rounds.placed(["cat", "/proc/self/maps"], layout)
    out = subprocess.run(argv, preexec_fn=preexec_fn, capture_output=True, text=True,
                         check=True).stdout
    found = {}
    for fields in (line.split() for line in out.splitlines()):
        if len(fields) == 6:
            found.setdefault(fields[5], fields[0].split("-")[0])
    return found


def library(found, name):
    return next(address for what, address in found.items()
                if os.path.basename(what).startswith(name))


class Placement(unittest.TestCase):
    def test_one_layout_one_address_layout(self):
        for layout in (0, 1, 63):
            with self.subTest(layout=layout):
                first, second = address_map(layout), address_map(layout)
                for what in ("[heap]", "[stack]"):
                    self.assertIn(what, first)
                self.assertEqual(first, second)

    def test_layouts_move_the_shared_libraries(self):
        maps = [address_map(layout) for layout in (0, 1, 2)]
        self.assertEqual(len({library(m, "libc.so") for m in maps}), 3, maps)


if __name__ == "__main__":
    unittest.main()
