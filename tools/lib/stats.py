"""The statistics every time comparison of the suite uses: paired rounds, the ratio of medians with
its confidence interval, the verdict, each cell's spread, and whether the run was fit to tell.

A sample is a list of times, one per round, in round order; two samples compared are paired by
round (round k of A ran in the same process, interleaved with round k of B), so the bootstrap
resamples whole rounds and a disturbance that slowed one round slows both sides of it.

- Ratio: median(A) / median(B), below 1 when A takes less time.
- Interval: scipy.stats.bootstrap over the paired rounds, on that statistic, percentile method
  (the BCa method's acceleration comes from a jackknife, which a median does not support), with
  a fixed seed, so the same rounds give the same interval.
- Correction: Bonferroni. A command that prints m intervals gives each the level 1 - 0.05 / m,
  so all m hold together at 95%.
- Verdict: "faster" when the interval lies wholly below 1, "slower" wholly above, else "tie".
- Over layouts (the same objects linked with their code and data placed otherwise, each layout
  with its own paired rounds): the ratio is the geometric mean of the layouts' ratios of
  medians, and its interval that of a random layout effect, the mixed model's for balanced
  layouts: Student's t with K - 1 degrees of freedom on the K layouts' log ratios. Each
  layout's log ratio carries its rounds' noise and its placement's effect, so their spread holds
  both. A bootstrap over five layouts would have 126 distinct resamples to read a 99.9%
  percentile from, and it narrows the interval by √((K - 1) / K) where t widens it. Per layout,
  the paired bootstrap above at the same level; layouts disagree when their verdicts differ.
- Spread of a cell: its interquartile range over its median. A quartile, like the median, does
  not move with one disturbed round, where (max - min) / median would.
- Unfit to tell: a cell's spread above SPREAD_LIMIT, or the pinned CPU busy with other work
  (others' share of its time over the run above BUSY_LIMIT, steal time included; measured by
  cpu.py, which needs no scipy, so that running rounds does not).

Needs Debian's python3-scipy (and numpy, which it brings).
"""
import math
import os

import numpy
import scipy.stats

import rounds

LEVEL = 0.95
SEED = 20261222
SPREAD_LIMIT = 0.10
BUSY_LIMIT = 0.05
# Each tail of the bootstrap distribution holds at least this many resamples, so that a highly
# corrected level (1 - 0.05/m for the results command's several hundred intervals) still reads a
# percentile, not the extreme resample.
TAIL_RESAMPLES = 10
# Worker processes for many comparisons: a corrected level takes 10**5 resamples and more each.
WORKERS = 4


def short(x):
    """A ratio in two decimals from 0.1 up to 1000, in two significant figures outside."""
    return "%.2f" % x if 0.1 <= x < 1000 else "%#.2g" % x


def per_line_level(lines, level=LEVEL):
    """Bonferroni: the level of each of `lines` intervals that hold together at `level`."""
    return 1 - (1 - level) / max(lines, 1)


def _ratio_of_medians(a, b, axis=-1):
    return numpy.median(a, axis=axis) / numpy.median(b, axis=axis)


class Comparison:
    """A/B: the ratio of medians, its interval at `level`, and the verdict."""

    def __init__(self, ratio, low, high, level):
        self.ratio, self.low, self.high, self.level = ratio, low, high, level

    @property
    def verdict(self):
        if self.high < 1:
            return "faster"
        if self.low > 1:
            return "slower"
        return "tie"

    def text(self):
        """The ratio and its interval in brief: 0.86 (0.80–0.93)."""
        return "%s (%s–%s)" % (short(self.ratio), short(self.low), short(self.high))

    def interval(self, digits=3):
        return "[%.*f, %.*f]" % (digits, self.low, digits, self.high)

    def __repr__(self):
        return "Comparison(%.4f %s %s)" % (self.ratio, self.interval(4), self.verdict)


def compare(a, b, lines=1):
    """A against B over paired rounds, its interval corrected for `lines` intervals printed."""
    a = numpy.asarray(a, dtype=float)
    b = numpy.asarray(b, dtype=float)
    if a.shape != b.shape or a.ndim != 1 or len(a) < 2:
        raise ValueError("paired samples of two rounds or more wanted, got %d and %d"
                         % (a.size, b.size))
    level = per_line_level(lines)
    ratio = float(_ratio_of_medians(a, b))
    if numpy.all(a == b):
        # Every resample gives exactly 1; the bootstrap would only warn of degenerate data.
        return Comparison(ratio, ratio, ratio, level)
    resamples = max(9999, math.ceil(2 * TAIL_RESAMPLES / (1 - level)))
    result = scipy.stats.bootstrap(
        (a, b), _ratio_of_medians, paired=True, vectorized=True, confidence_level=level,
        n_resamples=resamples, batch=20000, method="percentile",
        random_state=numpy.random.default_rng(SEED))
    interval = result.confidence_interval
    return Comparison(ratio, float(interval.low), float(interval.high), level)


class LayoutComparison(Comparison):
    """A/B over layouts: the Comparison over all of them, and each layout's own in `layouts`."""

    def __init__(self, ratio, low, high, level, layouts):
        Comparison.__init__(self, ratio, low, high, level)
        self.layouts = layouts

    @property
    def ratio_range(self):
        """(least, greatest) of the layouts' ratios."""
        ratios = [c.ratio for c in self.layouts]
        return min(ratios), max(ratios)

    @property
    def disagree(self):
        """One layout's interval says faster, another's slower or tie (or slower and tie)."""
        return len({c.verdict for c in self.layouts}) > 1

    def __repr__(self):
        return "LayoutComparison(%.4f %s %s over %d%s)" % (
            self.ratio, self.interval(4), self.verdict, len(self.layouts),
            ", disagreeing" if self.disagree else "")


def compare_layouts(a, b, lines=1):
    """A against B over layouts: a[i] and b[i] are layout i's paired rounds."""
    if len(a) != len(b) or len(a) < 2:
        raise ValueError("two layouts or more wanted, got %d and %d" % (len(a), len(b)))
    each = [compare(x, y, lines) for x, y in zip(a, b)]
    logs = numpy.log([c.ratio for c in each])
    level = per_line_level(lines)
    half = (scipy.stats.t.ppf(1 - (1 - level) / 2, len(logs) - 1) * numpy.std(logs, ddof=1)
            / math.sqrt(len(logs)))
    centre = numpy.mean(logs)
    with numpy.errstate(over="ignore"):  # two layouts' t can take an end past a float's range
        low, high = numpy.exp([centre - half, centre + half])
    return LayoutComparison(math.exp(centre), float(low), float(high), level, each)


def layout_variance(logs):
    """(between, within) of one cell's log times (or log ratios), one list of rounds per layout:
    within, the rounds' variance about their layout's mean, pooled over the layouts; between, the
    variance of the layouts' means less the share the rounds' own noise gives it (within over the
    rounds per layout), at least 0: the one-way random-effects estimates for balanced layouts.
    What a layout's log ratio varies by with R rounds is then about between + within / R."""
    logs = [numpy.asarray(x, dtype=float) for x in logs]
    if len(logs) < 2 or min(len(x) for x in logs) < 2:
        raise ValueError("two layouts of two rounds or more wanted")
    within = float(numpy.mean([numpy.var(x, ddof=1) for x in logs]))
    rounds_per_layout = float(numpy.mean([len(x) for x in logs]))
    means = numpy.var([numpy.mean(x) for x in logs], ddof=1)
    return max(0.0, float(means) - within / rounds_per_layout), within


def interval_factor(between, within, layouts, rounds_per_layout, lines, level=LEVEL):
    """The factor an interval over layouts is expected to reach above and below its ratio (its
    upper end over the ratio) for a line of these variance components (of log ratios), with
    `layouts` layouts of `rounds_per_layout` rounds each and the correction for `lines`."""
    t = scipy.stats.t.ppf(1 - (1 - per_line_level(lines, level)) / 2, layouts - 1)
    return math.exp(t * math.sqrt((between + within / rounds_per_layout) / layouts))


def over_layouts(sample):
    """Whether `sample` holds one list of rounds per layout."""
    return len(sample) > 0 and numpy.ndim(sample[0]) == 1


def _compare_pair(job):
    return (compare_layouts if over_layouts(job[0]) else compare)(*job)


def compare_all(pairs, lines):
    """[compare(a, b, lines) for (a, b) in pairs] (compare_layouts for samples over layouts), in
    a few worker processes."""
    jobs = [(a, b, lines) for a, b in pairs]
    if len(jobs) < 8:
        return [_compare_pair(job) for job in jobs]
    import concurrent.futures
    workers = max(1, min(WORKERS, len(os.sched_getaffinity(0))))
    with concurrent.futures.ProcessPoolExecutor(workers) as pool:
        return list(pool.map(_compare_pair, jobs, chunksize=4))


def spread(sample):
    """Interquartile range over median; over layouts, that of every round over its layout's
    median, pooled: the noise within a binary, which the layouts' own differences leave out."""
    if over_layouts(sample):
        sample = numpy.concatenate([numpy.asarray(x, dtype=float) / numpy.median(x)
                                    for x in sample])
    if len(sample) < 2:
        return 0.0
    q1, median, q3 = rounds.quartiles([float(x) for x in sample])
    return (q3 - q1) / median if median else math.inf


def centre(sample):
    """The median of a sample; over layouts, the median of the layouts' medians."""
    if over_layouts(sample):
        return float(numpy.median([numpy.median(x) for x in sample]))
    return float(numpy.median(sample))


def by_median(samples):
    """The names of {name: sample}, least median first."""
    return sorted(samples, key=lambda t: centre(samples[t]))


def tie_group(order, against_first):
    """The fastest group of a column: order[0], the least median, alone when its interval
    against every other excludes 1 (against_first[t] is compare(order[0], t)), else with those
    whose interval against it contains 1, in order of median."""
    return order[:1] + [t for t in order[1:] if against_first[t].verdict == "tie"]


def fastest(samples, lines):
    """(group, {t: compare(fastest, t)}) of one column {technique: sample, paired by round}."""
    order = by_median(samples)
    against_first = dict(zip(order[1:], compare_all(
        [(samples[order[0]], samples[t]) for t in order[1:]], lines)))
    return tie_group(order, against_first), against_first


def wide_cells(samples, limit=SPREAD_LIMIT):
    """[(spread, name)] of the cells of {name: sample} whose spread exceeds `limit`, widest
    first."""
    return sorted(((spread(s), n) for n, s in samples.items() if spread(s) > limit),
                  reverse=True)


def unfit_lines(busy_share, cpu, wide, shown=3):
    """The lines that say why a run was unfit to tell, none when it was fit."""
    lines = []
    if busy_share is not None and busy_share > BUSY_LIMIT:
        lines.append("Unfit to tell: CPU %d was busy with other work for %.1f%% of the run "
                     "(limit %.0f%%)." % (cpu, busy_share * 100, BUSY_LIMIT * 100))
    if wide:
        lines.append("Unfit to tell: %d cell%s spread%s above %.0f%% (interquartile range over "
                     "median): %s." % (
                         len(wide), "s" if len(wide) > 1 else "", "" if len(wide) > 1 else "s",
                         SPREAD_LIMIT * 100,
                         ", ".join("%s %.1f%%" % (n, s * 100) for s, n in wide[:shown])
                         + (", ..." if len(wide) > shown else "")))
    return lines
