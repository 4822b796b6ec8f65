"""The comparison statistics (tools/lib/stats.py) on synthetic rounds with known answers: equal
samples tie, a 10% shift is told in its direction, pairing sees through a disturbance every
technique of a round shares, the correction widens the intervals, and the unfit judgements
(spread, busy CPU) trip above their limits only. Over layouts: layouts that move A and B apart
by chance give a tie where one layout alone gives a verdict, a shift common to every layout is
told, the interval is Student's over the layouts, and the layouts' disagreement is marked.

usage: stats_test.py   (with Debian's python3-scipy)
"""
import os
import sys
import unittest

import numpy

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "lib"))

import cpu  # noqa: E402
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


def layouts(medians, noise, seed, rounds=8):
    """One sample of `rounds` rounds per layout, around each of `medians`."""
    return [sample(m, noise, seed * 100 + i, rounds) for i, m in enumerate(medians)]


def placements(count, width, seed):
    """`count` factors of a layout's effect, uniform within 1 +- width."""
    return 1 + width * (2 * numpy.random.default_rng(seed).random(count) - 1)


class OverLayouts(unittest.TestCase):
    def test_chance_placements_tie_where_one_layout_tells(self):
        # A and B have equal means; each layout moves each of them by up to 20% on its own,
        # and the rounds inside a layout are tight.
        for seed in range(40, 46):
            with self.subTest(seed=seed):
                a = layouts(100 * placements(5, 0.2, seed), 0.005, seed)
                b = layouts(100 * placements(5, 0.2, seed + 50), 0.005, seed + 50)
                c = stats.compare_layouts(a, b, lines=12)
                self.assertEqual(c.verdict, "tie", c)
                alone = [stats.compare(x, y, lines=12).verdict for x, y in zip(a, b)]
                self.assertNotEqual(alone.count("tie"), len(alone), alone)
                self.assertEqual([e.verdict for e in c.layouts], alone)

    def test_shift_common_to_every_layout_told(self):
        # Each layout moves both techniques alike by up to 20%, and each apart by up to 2%.
        shared = placements(5, 0.2, 60)
        for name, (factor, verdict) in {"A quicker": (0.9, "faster"),
                                        "A slower": (1.1, "slower")}.items():
            with self.subTest(name):
                a = layouts(factor * 100 * shared * placements(5, 0.02, 61), 0.01, 62)
                b = layouts(100 * shared * placements(5, 0.02, 63), 0.01, 64)
                c = stats.compare_layouts(a, b, lines=12)
                self.assertEqual(c.verdict, verdict, c)
                self.assertLess(c.low, factor)
                self.assertGreater(c.high, factor)
                self.assertFalse(c.disagree, c)
                low, high = c.ratio_range
                self.assertLessEqual(low, c.ratio)
                self.assertGreaterEqual(high, c.ratio)
                self.assertEqual((low, high), (min(e.ratio for e in c.layouts),
                                               max(e.ratio for e in c.layouts)))

    def test_interval_is_students_over_the_layouts(self):
        # Rounds without noise, so each layout's ratio is exact: log ratios -0.1, 0, 0.1, -0.05,
        # 0.05 have mean 0 and standard deviation 0.0791; t(4 degrees) at 97.5% is 2.7764, at
        # 99.5% (Bonferroni for 5 lines) 4.6041.
        logs = [-0.1, 0, 0.1, -0.05, 0.05]
        still = [[1, 1, 1, 1]] * len(logs)
        a = [[100 * numpy.exp(x) * v for v in r] for x, r in zip(logs, still)]
        b = [[100 * v for v in r] for r in still]
        for lines, t in ((1, 2.7764), (5, 4.6041)):
            with self.subTest(lines=lines):
                c = stats.compare_layouts(a, b, lines)
                half = t * 0.0790569 / numpy.sqrt(5)
                self.assertAlmostEqual(c.ratio, 1, places=9)
                self.assertAlmostEqual(c.low, numpy.exp(-half), places=4)
                self.assertAlmostEqual(c.high, numpy.exp(half), places=4)
                self.assertAlmostEqual(c.level, stats.per_line_level(lines))
                low, high = c.ratio_range
                self.assertAlmostEqual(low, numpy.exp(-0.1))
                self.assertAlmostEqual(high, numpy.exp(0.1))

    def test_disagreement_marked(self):
        quick, slow, even = (100, 0.01), (110, 0.01), (100, 0.01)
        cases = {
            "faster in two, tie in three": ([quick] * 5, [slow] * 2 + [even] * 3, True),
            "faster in one, slower in one": ([quick, slow] + [even] * 3,
                                             [slow, quick] + [even] * 3, True),
            "faster in every one": ([quick] * 5, [slow] * 5, False),
            "a tie in every one": ([even] * 5, [even] * 5, False),
        }
        for name, (of_a, of_b, disagree) in cases.items():
            with self.subTest(name):
                a = [sample(m, n, 70 + i) for i, (m, n) in enumerate(of_a)]
                b = [sample(m, n, 80 + i) for i, (m, n) in enumerate(of_b)]
                self.assertEqual(stats.compare_layouts(a, b, lines=4).disagree, disagree)

    def test_many_at_once_as_one_by_one(self):
        pairs = [(layouts([10, 11, 12], 0.02, s), layouts([10, 12, 11], 0.02, s + 9))
                 for s in range(8)]
        self.assertEqual([repr(c) for c in stats.compare_all(pairs, 8)],
                         [repr(stats.compare_layouts(a, b, 8)) for a, b in pairs])
        # One layout's samples, flat, are compared as today.
        flat = [(a[0], b[0]) for a, b in pairs]
        self.assertEqual([repr(c) for c in stats.compare_all(flat, 8)],
                         [repr(stats.compare(a, b, 8)) for a, b in flat])

    def test_fewer_than_two_layouts_refused(self):
        for a, b in (([[1, 2, 3]], [[1, 2, 3]]), (layouts([1, 2], 0.01, 1),
                                                   layouts([1, 2, 3], 0.01, 2))):
            with self.subTest(a=len(a), b=len(b)), self.assertRaises(ValueError):
                stats.compare_layouts(a, b)

    def test_spread_and_centre_within_layouts(self):
        # Layouts 40% apart, rounds 1% apart: the spread is the rounds', not the layouts'.
        sample_ = layouts([10, 12, 14], 0.01, 90, rounds=20)
        self.assertGreater(stats.spread(numpy.concatenate(sample_)), stats.SPREAD_LIMIT)
        self.assertLess(stats.spread(sample_), 0.03)
        self.assertAlmostEqual(stats.centre([[1, 2, 30], [4, 5, 6], [7, 8, 90]]), 5)
        self.assertEqual(stats.by_median({"x": [[5, 5], [9, 9], [9, 9]], "y": [[1, 1], [1, 1],
                                                                              [8, 8]]}),
                         ["y", "x"])


class LayoutVariance(unittest.TestCase):
    def test_components_recovered(self):
        # (between-layout sd, within-layout sd, rounds per layout) of log times, 400 layouts.
        for between, within, rounds in ((0.10, 0.02, 3), (0.0, 0.05, 3), (0.05, 0.05, 8)):
            with self.subTest(between=between, within=within, rounds=rounds):
                rng = numpy.random.default_rng(int(1000 * between + 100 * within + rounds))
                logs = [rng.normal(0, between) + rng.normal(0, within, rounds)
                        for _ in range(400)]
                got_between, got_within = stats.layout_variance(logs)
                self.assertAlmostEqual(got_within, within ** 2, delta=0.1 * within ** 2)
                self.assertAlmostEqual(got_between, between ** 2,
                                       delta=max(0.15 * between ** 2, 0.1 * within ** 2))
                self.assertGreaterEqual(got_between, 0)

    def test_too_few_refused(self):
        for logs in ([[1, 2, 3]], [[1], [2]]):
            with self.subTest(logs=logs), self.assertRaises(ValueError):
                stats.layout_variance(logs)

    def test_interval_factor_is_students(self):
        # Between-layout sd 0.1, no round noise, 5 layouts: t(4 degrees) at 97.5% is 2.7764, so
        # the factor is exp(2.7764 * 0.1 / sqrt(5)); at 99.5% (5 lines) t is 4.6041.
        for lines, t in ((1, 2.7764), (5, 4.6041)):
            with self.subTest(lines=lines):
                self.assertAlmostEqual(stats.interval_factor(0.01, 0, 5, 3, lines),
                                       numpy.exp(t * 0.1 / numpy.sqrt(5)), places=4)
        # The rounds' noise counts once per round; more layouts narrow the interval.
        self.assertAlmostEqual(stats.interval_factor(0, 0.03, 5, 3, 1),
                               stats.interval_factor(0.01, 0, 5, 3, 1), places=9)
        self.assertLess(stats.interval_factor(0.01, 0.003, 60, 3, 500),
                        stats.interval_factor(0.01, 0.003, 30, 3, 500))


STAT = """cpu  1 2 3 4 5 6 7 8 0 0
cpu0 100 0 50 1000 0 0 0 0 0 0
cpu3 %d 0 %d %d 0 0 0 %d 0 0
intr 0
"""


class BusyCpu(unittest.TestCase):
    def test_ticks_of_the_named_cpu(self):
        self.assertEqual(cpu.cpu_ticks(STAT % (10, 5, 900, 2), 3), (17, 900))
        self.assertEqual(cpu.cpu_ticks(STAT % (10, 5, 900, 2), 0), (150, 1000))
        with self.assertRaises(ValueError):
            cpu.cpu_ticks(STAT % (1, 1, 1, 1), 7)

    def test_others_share(self):
        before = cpu.cpu_ticks(STAT % (0, 0, 0, 0), 3)
        # Over 10 s at 100 ticks a second: 6 s busy (1 s of it stolen), our processes 5 s.
        after = cpu.cpu_ticks(STAT % (450, 50, 400, 100), 3)
        self.assertAlmostEqual(cpu.others_share(before, after, 5.0, 100), 0.1)
        self.assertEqual(cpu.others_share(before, after, 6.0, 100), 0)
        self.assertEqual(cpu.others_share(before, before, 0, 100), 0)

    def test_busy_cpu_unfit(self):
        for share, unfit in ((0.0, False), (stats.BUSY_LIMIT, False), (0.12, True)):
            with self.subTest(share=share):
                lines = stats.unfit_lines(share, 14, [])
                self.assertEqual(bool(lines), unfit)
                if unfit:
                    self.assertIn("CPU 14 was busy with other work for 12.0%", lines[0])


if __name__ == "__main__":
    unittest.main()
