"""The layouts of a suite program (tools/lib/layouts.py), on the program as this build made it:
two seeds give two programs with the same functions of the same sizes at other places, that run
as the program does; a layout made once is reused, and made anew when its link changes; a
program outside a build tree is refused.

usage: layouts_test.py PROGRAM   (kwsel_bench of a build tree; needs nm and ninja)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import layouts  # noqa: E402

PROGRAM = None


def symbols(program, kinds="tT"):
    """{symbol: (address, size)} of `program`'s own functions (or of the `kinds` nm names)."""
    out = subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True,
                         check=True).stdout
    found = {}
    for fields in (line.split() for line in out.splitlines()):
        if len(fields) == 4 and fields[2] in kinds:
            found[fields[3]] = (int(fields[0], 16), int(fields[1], 16))
    return found


def order(found, names=None):
    """The names of `found` ({name: (address, size)}), or of those among `names`, by address."""
    return sorted(names or found, key=lambda n: found[n][0])


def output(program, *args):
    return subprocess.run([program, *args], capture_output=True, text=True, check=True,
                          stdin=subprocess.DEVNULL).stdout


class Layouts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.made = layouts.layouts(PROGRAM, 3)

    def test_same_functions_in_another_order(self):
        self.assertEqual(self.made[0], PROGRAM)
        built, one, two = (symbols(p) for p in self.made)
        self.assertEqual(set(one), set(two))
        self.assertEqual(set(one), set(built))
        # The link-time code generation of the two relinks is the same: each function the same
        # size, in another order (a shift of the whole would keep it).
        self.assertEqual({f: s for f, (_, s) in one.items()}, {f: s for f, (_, s) in two.items()})
        for a, b in ((built, one), (built, two), (one, two)):
            self.assertNotEqual(order(a), order(b))

    def test_objects_in_another_order(self):
        # The keyword lists, tables and other constant or static objects move too (of those
        # both have: another linker may add symbols of its own).
        one, two = (symbols(p, "rRdDbB") for p in self.made[1:])
        common = set(one) & set(two)
        self.assertGreater(len(common), 20)
        self.assertNotEqual(order(one, common), order(two, common))

    def test_layouts_run_as_the_program(self):
        for args in (["--list_techniques"], ["--benchmark_list_tests=true"],
                     ["--list_workloads"]):
            expected = output(PROGRAM, *args)
            for made in self.made[1:]:
                with self.subTest(args=args, layout=made):
                    self.assertEqual(output(made, *args), expected)

    def test_reused_while_newer_than_the_program(self):
        before = [os.path.getmtime(p) for p in self.made[1:]]
        self.assertEqual(layouts.layouts(PROGRAM, 3), self.made)
        self.assertEqual([os.path.getmtime(p) for p in self.made[1:]], before)

    def test_made_anew_when_the_link_changes(self):
        # Another placement of the same seed (the code alone, the objects left in place) is
        # another link: not reused.
        def objects():
            return symbols(self.made[2], "rRdDbB")
        placed = objects()
        kept = layouts.LLD_PATTERNS, layouts.GCC_SECTIONS
        try:
            layouts.LLD_PATTERNS, layouts.GCC_SECTIONS = kept[0][:1], kept[1][:1]
            self.assertEqual(layouts.relink(PROGRAM, 2), self.made[2])
            unplaced = objects()
        finally:
            layouts.LLD_PATTERNS, layouts.GCC_SECTIONS = kept
            layouts.relink(PROGRAM, 2)
        common = set(placed) & set(unplaced)
        self.assertNotEqual(order(placed, common), order(unplaced, common))
        self.assertEqual(order(objects(), common), order(placed, common))

    def test_program_outside_a_build_tree_refused(self):
        with tempfile.TemporaryDirectory() as d:
            copy = os.path.join(d, "kwsel_bench")
            shutil.copy(PROGRAM, copy)
            with self.assertRaisesRegex(ValueError, "no build tree"):
                layouts.relink(copy, 1)


if __name__ == "__main__":
    PROGRAM = os.path.realpath(sys.argv.pop(1))
    unittest.main()
