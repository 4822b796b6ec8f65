"""The comparison statistics (tools/lib/stats.py) on synthetic rounds with known answers: equal
samples tie, a 10% shift is told in its direction, pairing sees through a disturbance every
technique of a round shares, the correction widens the intervals, and the unfit judgements
(spread, busy CPU) trip above their limits only.

usage: stats_test.py   (with Debian's python3-scipy)
"""
import os
import sys
import unittest

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "lib"))
import stats  # noqa: E402

ROUNDS = 20


def sample(median, noise, seed, rounds=ROUNDS):
    """`rounds` times around `median` with relative noise of standard deviation `noise`."""
    rng = numpy.random.default_rng(seed)
    return median * (1 + noise * rng.standard_normal(rounds))


class Verdicts(unittest.TestCase):
    def test_equal_samples_tie(self):
        a = sample(50, 0.03, 1)
        cases = {
            "the same rounds": (a, a.copy()),
            "the same times in another round order": (a, numpy.random.default_rng(2).permutation(a)),
            "two draws of one distribution": (sample(50, 0.01, 3), sample(50, 0.01, 4)),
        }
        for name, (x, y) in cases.items():
            with self.subTest(name):
                c = stats.compare(x, y)
                self.assertEqual(c.verdict, "tie", c)
                self.assertLessEqual(c.low, 1)
                self.assertGreaterEqual(c.high, 1)

    def test_ten_percent_shift_told_in_its_direction(self):
        quick, slow = sample(100, 0.01, 5), sample(110, 0.01, 6)
        for name, (a, b, verdict, true_ratio) in {
                "A quicker": (quick, slow, "faster", 100 / 110),
                "A slower": (slow, quick, "slower", 110 / 100)}.items():
            with self.subTest(name):
                c = stats.compare(a, b, lines=12)
                self.assertEqual(c.verdict, verdict, c)
                self.assertLess(c.low, true_ratio)
                self.assertGreater(c.high, true_ratio)
                self.assertAlmostEqual(c.ratio, numpy.median(a) / numpy.median(b))

    def test_pairing_sees_through_a_shared_disturbance(self):
        # Each round's load slows both techniques alike, by up to 40%; A is 3% quicker in every
        # round. Unpaired, the spread would hide it.
        load = 1 + 0.4 * numpy.random.default_rng(7).random(ROUNDS)
        b = 200 * load * (1 + 0.002 * numpy.random.default_rng(8).standard_normal(ROUNDS))
        a = 0.97 * b * (1 + 0.002 * numpy.random.default_rng(9).standard_normal(ROUNDS))
        self.assertGreater(stats.spread(b), stats.SPREAD_LIMIT)
        self.assertEqual(stats.compare(a, b).verdict, "faster")

    def test_same_rounds_same_interval(self):
        a, b = sample(10, 0.05, 10), sample(10.5, 0.05, 11)
        self.assertEqual(repr(stats.compare(a, b, 5)), repr(stats.compare(a, b, 5)))

    def test_unpaired_or_too_short_samples_refused(self):
        for a, b in (([1, 2, 3], [1, 2]), ([1], [1]), ([[1, 2], [3, 4]], [[1, 2], [3, 4]])):
            with self.subTest(a=a, b=b), self.assertRaises(ValueError):
                stats.compare(a, b)


class Correction(unittest.TestCase):
    def test_level_is_bonferroni(self):
        for lines, level in ((1, 0.95), (5, 0.99), (50, 0.999), (0, 0.95)):
            self.assertAlmostEqual(stats.per_line_level(lines), level)

    def test_more_lines_widen_the_interval(self):
        a, b = sample(30, 0.04, 12), sample(31, 0.04, 13)
        previous = None
        for lines in (1, 10, 100, 432):
            c = stats.compare(a, b, lines)
            self.assertAlmostEqual(c.level, stats.per_line_level(lines))
            if previous:
                self.assertLessEqual(c.low, previous.low)
                self.assertGreaterEqual(c.high, previous.high)
                self.assertGreater(c.high - c.low, previous.high - previous.low)
            previous = c

    def test_many_at_once_as_one_by_one(self):
        pairs = [(sample(10, 0.02, s), sample(10 + s % 3, 0.02, s + 100)) for s in range(9)]
        self.assertEqual([repr(c) for c in stats.compare_all(pairs, 9)],
                         [repr(stats.compare(a, b, 9)) for a, b in pairs])


class Fastest(unittest.TestCase):
    def test_group(self):
        cases = {
            "a clear winner": ({"quick": sample(5, 0.01, 20), "mid": sample(6, 0.01, 21),
                                "slow": sample(9, 0.01, 22)}, ["quick"]),
            "two that tie": ({"slow": sample(9, 0.01, 23), "b": sample(5, 0.01, 24),
                              "a": sample(5, 0.01, 25)}, None),
        }
        for name, (samples, group) in cases.items():
            with self.subTest(name):
                found, against = stats.fastest(samples, lines=3)
                if group is None:
                    self.assertEqual(sorted(found), ["a", "b"])
                else:
                    self.assertEqual(found, group)
                self.assertEqual(set(against), set(samples) - {found[0]})
                self.assertTrue(all(c.ratio <= 1 for c in against.values()))


class Spread(unittest.TestCase):
    def test_interquartile_range_over_median(self):
        self.assertAlmostEqual(stats.spread([1, 2, 3, 4, 5]), 2 / 3)
        self.assertAlmostEqual(stats.spread([7, 7, 7, 7]), 0)
        # One wild round moves neither quartile.
        self.assertAlmostEqual(stats.spread([10, 10, 10, 10, 10, 1000]), 0)

    def test_wide_cells_flagged(self):
        cells = {"calm": sample(20, 0.01, 30), "wild": sample(20, 0.3, 31),
                 "wilder": sample(20, 0.6, 32)}
        wide = stats.wide_cells(cells)
        self.assertEqual([name for _, name in wide], ["wilder", "wild"])
        lines = stats.unfit_lines(None, 3, wide)
        self.assertEqual(len(lines), 1)
        self.assertIn("2 cells spread above 10%", lines[0])
        self.assertEqual(stats.unfit_lines(0.0, 3, stats.wide_cells({"calm": cells["calm"]})), [])


STAT = """cpu  1 2 3 4 5 6 7 8 0 0
cpu0 100 0 50 1000 0 0 0 0 0 0
cpu3 %d 0 %d %d 0 0 0 %d 0 0
intr 0
"""


class BusyCpu(unittest.TestCase):
    def test_ticks_of_the_named_cpu(self):
        self.assertEqual(stats.cpu_ticks(STAT % (10, 5, 900, 2), 3), (17, 900))
        self.assertEqual(stats.cpu_ticks(STAT % (10, 5, 900, 2), 0), (150, 1000))
        with self.assertRaises(ValueError):
            stats.cpu_ticks(STAT % (1, 1, 1, 1), 7)

    def test_others_share(self):
        before = stats.cpu_ticks(STAT % (0, 0, 0, 0), 3)
        # Over 10 s at 100 ticks a second: 6 s busy (1 s of it stolen), our processes 5 s.
        after = stats.cpu_ticks(STAT % (450, 50, 400, 100), 3)
        self.assertAlmostEqual(stats.others_share(before, after, 5.0, 100), 0.1)
        self.assertEqual(stats.others_share(before, after, 6.0, 100), 0)
        self.assertEqual(stats.others_share(before, before, 0, 100), 0)

    def test_busy_cpu_unfit(self):
        for share, unfit in ((0.0, False), (stats.BUSY_LIMIT, False), (0.12, True)):
            with self.subTest(share=share):
                lines = stats.unfit_lines(share, 14, [])
                self.assertEqual(bool(lines), unfit)
                if unfit:
                    self.assertIn("CPU 14 was busy with other work for 12.0%", lines[0])


if __name__ == "__main__":
    unittest.main()
