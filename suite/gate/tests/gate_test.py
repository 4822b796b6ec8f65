#!/usr/bin/python3
"""The gate's comparison of counted figures with its table, handed doctored tables: it fails for
every kind of move beyond a band and passes within one; and callgrind.py is the one place that
starts callgrind or sets the counted program's environment. No valgrind: the counts are made up."""
import os
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "suite", "gate"))
import instructions  # noqa: E402


# One figure of each kind, as --write would put them in the table: one whose work reaches the
# string functions (band 25%) and one that runs only our own code (band 0.5).
LIBC = "kwsel64/_tcscmp/misses"
EXACT = "kwsel64/kwsel/misses"
COUNTED = {
    LIBC: instructions.figure(2380.0, 1888.0, 60.0),
    EXACT: instructions.figure(2219.0, 0.0, 0.0),
}


def doctored(name, total=None, outside=None, calls=None):
    """The table as the counts would write it, with one figure's numbers changed."""
    table = dict(COUNTED)
    old_total, band, old_outside, old_calls = table[name]
    table[name] = (old_total if total is None else total, band,
                   old_outside if outside is None else outside,
                   old_calls if calls is None else calls)
    return table


class Comparison(unittest.TestCase):
    def assertFails(self, table, counted, figure, what):
        problems = instructions.compare(table, counted)
        self.assertEqual(len(problems), 1, problems)
        self.assertTrue(problems[0].startswith(figure + ": "), problems)
        self.assertIn(what, problems[0])

    def test_the_written_table_passes(self):
        self.assertEqual(instructions.compare(dict(COUNTED), COUNTED), [])

    def test_moves_within_the_band_pass(self):
        # The table holds what was counted before; the counts now differ from it by this much.
        for name, total in ((LIBC, 2380.0 / 1.24), (LIBC, 2380.0 / 0.76), (EXACT, 2219.4),
                            (EXACT, 2218.6)):
            with self.subTest(name=name, table=total):
                self.assertEqual(instructions.compare(doctored(name, total=total), COUNTED), [])

    def test_every_move_beyond_its_band_fails(self):
        calling = dict(COUNTED)
        calling[EXACT] = instructions.figure(2219.0, 40.0, 2.0)
        cases = [
            # (what, figure, the table's doctored numbers, the counts, words the line holds)
            ("a string-calling figure rose by 30%", LIBC, dict(total=2380.0 / 1.3), COUNTED,
             "instructions"),
            ("a string-calling figure fell by 30%", LIBC, dict(total=2380.0 / 0.7), COUNTED,
             "instructions"),
            ("an exact figure rose by one", EXACT, dict(total=2218.0), COUNTED, "instructions"),
            ("an exact figure fell by one", EXACT, dict(total=2220.0), COUNTED, "instructions"),
            ("one more call of a string function", LIBC, dict(calls=59.0), COUNTED,
             "string function calls"),
            ("one call fewer", LIBC, dict(calls=61.0), COUNTED, "string function calls"),
            ("string calls where there were none", EXACT, {}, calling, "string function calls"),
            ("our own instructions moved, the total within its band", LIBC,
             dict(outside=491.0), COUNTED, "outside the string functions"),
        ]
        for what, name, numbers, counted, words in cases:
            with self.subTest(what):
                self.assertFails(doctored(name, **numbers), counted, name, words)

    def test_a_missing_figure_fails(self):
        table = dict(COUNTED)
        del table[EXACT]
        self.assertFails(table, COUNTED, EXACT, "not in the table")
        counted = dict(COUNTED)
        del counted[LIBC]
        self.assertFails(dict(COUNTED), counted, LIBC, "not counted")


class CheckOfATableFile(unittest.TestCase):
    """--check as it reads the committed file: written, doctored as text, read back."""

    def check_text(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
            f.write(text)
            f.flush()
            return instructions.check(instructions.read_table(f.name), COUNTED)

    def test_written_file_passes_and_doctored_lines_fail(self):
        written = instructions.format_table(COUNTED)
        status, lines = self.check_text(written)
        self.assertEqual((status, lines), (0, ["2 figures counted; 0 outside their band or "
                                               "missing"]))
        for old, new, figure in (("2380.00", "1800.00", LIBC), ("60.00", "61.00", LIBC),
                                 ("2219.00   0.5", "2230.00   0.5", EXACT)):
            with self.subTest(old=old, new=new):
                self.assertEqual(written.count(old), 1)
                status, lines = self.check_text(written.replace(old, new))
                self.assertEqual(status, 1)
                self.assertTrue(lines[0].startswith(figure + ": "), lines)
                self.assertIn("--write", lines[-1])
        dropped = "".join(line for line in written.splitlines(True)
                          if not line.startswith(EXACT))
        status, lines = self.check_text(dropped)
        self.assertEqual(status, 1)
        self.assertEqual(lines[0], EXACT + ": counted 2219.00, not in the table")


class OneWayToCount(unittest.TestCase):
    """A script with a callgrind run or an environment of its own counts otherwise than the
    gate: the same binary then gives two counts (SSE4.1 string functions, a lazy binding)."""

    # Written in pieces, so that this file does not name them itself.
    MARKS = ["--tool=" + "callgrind", "callgrind-" + "out-file", "GLIBC_" + "TUNABLES",
             "LD_BIND_" + "NOW"]

    def test_only_the_count_module_starts_callgrind_or_sets_its_environment(self):
        found = set()
        for folder, subfolders, files in os.walk(ROOT):
            subfolders[:] = [d for d in subfolders
                             if d not in (".git", "build", "out", "corpus", "__pycache__")]
            for name in files:
                path = os.path.join(folder, name)
                if name.endswith((".md", ".svg", ".pyc")):
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                if any(mark in text for mark in self.MARKS):
                    found.add(os.path.relpath(path, ROOT))
        self.assertEqual(found, {os.path.join("tools", "lib", "callgrind.py")})


if __name__ == "__main__":
    unittest.main()
