"""How a cost grows with the number of keywords: the slope of log(cost) against log(keywords), by
least squares (statistics.linear_regression), shared by the scaling chart and the scaling counts.
"""
import math
import statistics


def slope(points):
    """Least-squares slope of log(y) against log(x) over [(x, y)]; None with fewer than two
    distinct x."""
    xs = [math.log(x) for x, _ in points]
    ys = [math.log(y) for _, y in points]
    if len(set(xs)) < 2:
        return None
    return statistics.linear_regression(xs, ys).slope
