"""What the results and compare commands decide from the statistics, on given figures (no run, no
timing): whether `tools/results.py --docs` writes its pages from a run of given CPU shares and
spreads, and what each page then says; the seeds of the other build's layouts in
`tools/compare.py --against`, apart from this build's whatever the number of layouts; the mark
of layouts that disagree, on the lines where they do and only there; and the columns of the
README's short table, none without the baseline's time.

usage: judgements_test.py   (with Debian's python3-scipy)
"""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import compare  # noqa: E402
import results  # noqa: E402
import stats  # noqa: E402

# Cells of known spread (interquartile range over median, the quartiles interpolated): three
# rounds a, b, c give (c - a) / 2 / b.
TIGHT = [0.99, 1.0, 1.01]  # 1%
AT_THE_LIMIT = [9.0, 10.0, 11.0]  # 10%, the limit itself (exactly, in floating point): fit
WIDE = [0.7, 1.0, 1.3]  # 30%
# Over layouts the spread is the rounds' within each layout: these are 1% within, 40% apart.
LAYOUTS_APART = [[0.99, 1.0, 1.01], [1.39, 1.4, 1.41]]

NOTE = "Written by `tools/results.py --docs --allow-unfit` from a run the command called unfit"


class Publication(unittest.TestCase):
    def test_pages_from_a_fit_run_only(self):
        # (share of the CPU that others took, cells, --allow-unfit, pages written, what the
        # lines say: each text in one of them)
        cases = {
            "quiet and tight": (0.0, {"a": TIGHT, "b": TIGHT}, False, True, []),
            "share not measured": (None, {"a": TIGHT}, False, True, []),
            "the limits themselves": (stats.BUSY_LIMIT, {"a": AT_THE_LIMIT}, False, True, []),
            "layouts apart, rounds tight": (0.01, {"a": LAYOUTS_APART}, False, True, []),
            "busy CPU": (0.2, {"a": TIGHT}, False, False,
                         ["CPU 13 was busy with other work for 20.0% of the run",
                          "--docs writes no page"]),
            "a wide cell": (0.0, {"a": TIGHT, "`kwsel` on misses": WIDE}, False, False,
                            ["`kwsel` on misses 30.0%", "--docs writes no page"]),
            "busy, allowed": (0.2, {"a": TIGHT}, True, True,
                              [NOTE, "CPU 13 was busy with other work for 20.0% of the run"]),
            "wide, allowed": (0.0, {"`kwsel` on misses": WIDE}, True, True,
                              [NOTE, "`kwsel` on misses 30.0%"]),
            "fit, allowed": (0.0, {"a": TIGHT}, True, True, []),
        }
        for name, (share, cells, allowed, written, said) in cases.items():
            with self.subTest(name):
                write, lines = results.publication(share, 13, cells, allowed)
                self.assertEqual(write, written, lines)
                if not said:
                    self.assertEqual(lines, [])
                for text in said:
                    self.assertTrue(any(text in line for line in lines), (text, lines))
                if write and lines:
                    # The note a page carries is one paragraph, and it leaves out no reason.
                    self.assertEqual(len(lines), 1, lines)
                    self.assertNotIn("Unfit to tell: ", lines[0])


class AgainstSeeds(unittest.TestCase):
    def test_other_build_never_takes_this_builds_seeds(self):
        for count in (2, 5, 1000, 1001, 1500):
            with self.subTest(layouts=count):
                made = []

                def layouts_of(program, count, first_seed=1, avoid_cpu=None):
                    seeds = list(range(first_seed, first_seed + count - 1))
                    made.append((program, seeds, avoid_cpu))
                    return [program] + ["%s.%d" % (program, s) for s in seeds]

                processes = compare.layout_processes("a/kwsel_bench", "b/kwsel_bench", count,
                                                     ["A"], ["B"], 13, layouts_of)
                (program_a, seeds_a, avoid_a), (program_b, seeds_b, avoid_b) = made
                self.assertEqual((program_a, program_b), ("a/kwsel_bench", "b/kwsel_bench"))
                self.assertEqual(seeds_a, list(range(1, count)))
                self.assertEqual(len(seeds_b), count - 1)
                self.assertFalse(set(seeds_a) & set(seeds_b), (seeds_a[-3:], seeds_b[:3]))
                self.assertEqual((avoid_a, avoid_b), (13, 13))
                # Layout i of each build, its own sample and benchmarks, so that i pairs with i.
                for sample, side, names in ((0, "a/", ["A"]), (1, "b/", ["B"])):
                    own = [(layout, names_) for s, layout, program, names_ in processes
                           if s == sample and program.startswith(side)]
                    self.assertEqual(own, [(i, names) for i in range(count)])

    def test_one_build_alone(self):
        processes = compare.layout_processes(
            "a/kwsel_bench", None, 3, ["A"], None, 13,
            lambda program, count, first_seed=1, avoid_cpu=None: [program] * count)
        self.assertEqual([(s, i) for s, i, _, _ in processes], [(0, 0), (0, 1), (0, 2)])


def layout_comparison(verdicts):
    """A/B over layouts whose layouts' own intervals give `verdicts`."""
    ends = {"faster": (0.8, 0.9), "tie": (0.95, 1.05), "slower": (1.1, 1.2)}
    each = [stats.Comparison(sum(ends[v]) / 2, *ends[v], 0.99) for v in verdicts]
    return stats.LayoutComparison(1.0, 0.85, 1.15, 0.99, each)


class DisagreementMark(unittest.TestCase):
    def test_mark_where_the_layouts_disagree_and_only_there(self):
        a, b = [[1.0, 1.0], [1.1, 1.1]], [[1.0, 1.0], [1.0, 1.0]]
        cases = {
            "faster and tie": (["faster", "tie", "tie"], True),
            "faster and slower": (["faster", "slower"], True),
            "tie and slower": (["tie", "slower", "slower"], True),
            "faster in each": (["faster"] * 3, False),
            "tie in each": (["tie"] * 3, False),
            "slower in each": (["slower"] * 2, False),
        }
        for name, (verdicts, marked) in cases.items():
            with self.subTest(name):
                c = layout_comparison(verdicts)
                line = compare.result_line("match/first", a, b, c, c.verdict, 11, 12, True)
                low, high = c.ratio_range
                self.assertTrue(line.startswith("match/first "), line)
                self.assertTrue(line.endswith("  %.3f–%.3f%s" % (low, high, " *" if marked
                                                                  else "")), line)
                self.assertEqual(line.count("*"), 1 if marked else 0, line)

    def test_one_layout_has_no_mark_nor_range(self):
        c = stats.Comparison(0.9, 0.85, 0.95, 0.99)
        line = compare.result_line("scan/misses", [1.0, 1.1], [1.0, 1.2], c, c.verdict, 11, 12,
                                   False)
        self.assertTrue(line.endswith("%"), line)
        self.assertNotIn("*", line)
        self.assertNotIn("–", line)



class ShortTable(unittest.TestCase):
    def test_a_column_without_the_baseline_is_left_out_and_named(self):
        panels = [("scan", "misses"), ("match", "stream"), ("match", "stream_any_case")]
        baseline = {("scan", "misses"): "238.1", ("match", "stream"): "54.6"}
        ratio = {(("match", "stream_any_case"), "kwsel_ct_fold"): "0.12 (0.10–0.14)",
                 (("scan", "misses"), "kwsel"): "0.96 (0.67–1.38)",
                 (("match", "stream"), "kwsel"): "1.17 (0.63–2.20)"}
        text = results.summary_table("a run", panels, ["kwsel", "kwsel_ct_fold"],
                                     lambda p, t: ratio.get((p, t)), baseline.get,
                                     lambda p: "`gperf_icase`" if p == panels[2] else "`re2c`")
        table = [line for line in text.split("\n") if line.startswith("|")]
        self.assertEqual(table[0], "| ns / `_tcscmp`'s | misses | stream key |")
        self.assertEqual(table[2], "| `_tcscmp`, ns per call | 238.1 | 54.6 |")
        self.assertNotIn("kwsel_ct_fold", "\n".join(table))
        self.assertNotIn("gperf_icase", "\n".join(table))
        self.assertIn("Not shown: stream_any_case key, where the baseline", text)

    def test_every_column_with_the_baseline_is_shown(self):
        panels = [("scan", "misses"), ("match", "first")]
        text = results.summary_table("a run", panels, ["kwsel"], lambda p, t: "0.9 (0.8–1.0)",
                                     lambda p: "1.0", lambda p: "`re2c`")
        self.assertIn("| ns / `_tcscmp`'s | misses | first key |", text)
        self.assertNotIn("Not shown", text)


if __name__ == "__main__":
    unittest.main()
