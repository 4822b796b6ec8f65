"""The mutation check's own judgements: a build that a test's static assertion stopped is a kill,
any other failed build is no plausible fault; and every mutant of the list still finds the text it
replaces, once, in its file.

usage: mutate_test.py
"""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "mutation"))
import mutate  # noqa: E402
import mutants  # noqa: E402

STATIC_ASSERTION_IN_TEST = """\
[3/5] Building CXX object tests/CMakeFiles/kwsel_facility_tests.dir/kwsel_ct_test.cpp.o
FAILED: tests/CMakeFiles/kwsel_facility_tests.dir/kwsel_ct_test.cpp.o
/src/kwsel/include/kwsel/kwsel_ct.h:100:38: error: static assertion failed: kwsel_ct: no \
collision-free hash found for this list; shorten it or split it
ninja: build stopped: subcommand failed.
"""


class BuildVerdicts(unittest.TestCase):
    def test_a_static_assertion_in_a_test_is_a_kill(self):
        cases = [
            STATIC_ASSERTION_IN_TEST,
            # A test's compile-time answer no constant (clang's words).
            "FAILED: suite/tests/CMakeFiles/t.dir/a_test.cpp.o\n"
            "a_test.cpp:9:15: error: static_assert expression is not an integral constant "
            "expression\n",
            # g++'s, for a constexpr evaluation that fails.
            "FAILED: tests/CMakeFiles/t.dir/b_test.cpp.o\n"
            "b_test.cpp:3:1: error: non-constant condition for static assertion\n",
            # g++'s, for a read past a key in a constant evaluation.
            "FAILED: tests/CMakeFiles/kwsel_facility_tests.dir/kwsel_ct_test.cpp.o\n"
            "kwsel_ct.h:149:65: error: array subscript value \u20182\u2019 is outside the bounds "
            "of array type \u2018const wchar_t [2]\u2019\n",
        ]
        for output in cases:
            with self.subTest(output=output.splitlines()[0]):
                self.assertIsNotNone(mutate.compile_time_kill(output))
        self.assertEqual(mutate.compile_time_kill(STATIC_ASSERTION_IN_TEST),
                         "tests/CMakeFiles/kwsel_facility_tests.dir/kwsel_ct_test.cpp.o")

    def test_other_failures_are_no_kill(self):
        cases = {
            "a syntax error in a test":
                "FAILED: tests/CMakeFiles/t.dir/a_test.cpp.o\n"
                "a_test.cpp:4:2: error: expected ';' before '}' token\n",
            "a static assertion in the program":
                "FAILED: bench/CMakeFiles/kwsel64.dir/main.cpp.o\n"
                "main.cpp:1:1: error: static assertion failed\n",
            "a test and the program":
                STATIC_ASSERTION_IN_TEST + "FAILED: suite/CMakeFiles/kwsel_bench.dir/x.cpp.o\n",
            "no failed step named": "error: static assertion failed\n",
            "nothing": "",
        }
        for what, output in cases.items():
            with self.subTest(what):
                self.assertIsNone(mutate.compile_time_kill(output))


class TheList(unittest.TestCase):
    def test_every_mutant_finds_its_text_once(self):

        names = [m["name"] for m in mutants.MUTANTS]
        self.assertEqual(len(names), len(set(names)), "two mutants of one name")
        for m in mutants.MUTANTS:
            with self.subTest(m["name"]):
                with open(os.path.join(ROOT, m["file"]), encoding="utf-8") as f:
                    self.assertEqual(f.read().count(m["old"]), 1)
                self.assertNotEqual(m["old"], m["new"])


if __name__ == "__main__":
    unittest.main()
