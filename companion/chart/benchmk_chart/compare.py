"""Each run against the first, test by test: the change with its interval, and a verdict.

Mode: `ratio` (B / A) when A's interval lies wholly above 0 and the noise
margin of A's net reaches the threshold in ns; otherwise `difference`
(B - A in ns). The change's interval combines the two nets' intervals as
those of two independent estimates: on a logarithmic scale for a ratio, in
quadrature of the sides for a difference (each side from the two distances
that move the change that way). The threshold, in the mode's unit, is
max(noise margin, threshold_ns / A) as a share, or max(threshold_ns,
noise margin x |A|) in ns; the rules are the first run's (rules.py).
Verdict on the change c (ratio - 1, or the difference) with its interval
[lo, hi] and threshold t:
- slower: lo > 0 and c > t;
- faster: hi < 0 and c < -t;
- unknown: no figure (a test missing from a run, a bound not finite), or
  lo < -t and hi > t;
- same: otherwise.
"""
import math

from .runs import TESTS, letter

SLOWER, FASTER, SAME, UNKNOWN = "slower", "faster", "same", "unknown"
VERDICTS = (FASTER, SLOWER, SAME, UNKNOWN)
RATIO, DIFFERENCE = "ratio", "difference"


class Comparison:
    """One test of a later run against the first: the figures of both, the mode, the
    change (ratio or difference, None when unknown) with its interval, the threshold
    in the mode's unit and the verdict."""

    def __init__(self, test, first, other, mode, verdict, estimate=None, low=None, high=None,
                 threshold=None):
        self.test, self.first, self.other, self.mode = test, first, other, mode
        self.verdict, self.estimate, self.low, self.high = verdict, estimate, low, high
        self.threshold = threshold


def _mode(first, rules):
    if first.low > 0 and rules.noise_margin * first.estimate >= rules.threshold_ns:
        return RATIO
    return DIFFERENCE


def _change(first, other, mode):
    if mode == RATIO:
        centre = math.log(other.estimate) - math.log(first.estimate)
        up = math.hypot(math.log(other.high) - math.log(other.estimate),
                        math.log(first.estimate) - math.log(first.low))
        if other.low > 0:
            down = math.hypot(math.log(other.estimate) - math.log(other.low),
                              math.log(first.high) - math.log(first.estimate))
            low = math.exp(centre - down)
        else:
            low = other.low / first.estimate
        return math.exp(centre), low, math.exp(centre + up)
    estimate = other.estimate - first.estimate
    down = math.hypot(other.estimate - other.low, first.high - first.estimate)
    up = math.hypot(other.high - other.estimate, first.estimate - first.low)
    return estimate, estimate - down, estimate + up


def verdict_of(change, low, high, threshold):
    if not all(math.isfinite(value) for value in (change, low, high, threshold)):
        return UNKNOWN
    if low > 0 and change > threshold:
        return SLOWER
    if high < 0 and change < -threshold:
        return FASTER
    if low < -threshold and high > threshold:
        return UNKNOWN
    return SAME


def compare(test, first, other, rules):
    """The Comparison of other against first (two Nets, either may be None)."""
    if first is None or other is None:
        return Comparison(test, first, other, None, UNKNOWN)
    mode = _mode(first, rules)
    try:
        if mode == RATIO and other.estimate <= 0:
            raise ValueError("no ratio of a net at or below zero")
        estimate, low, high = _change(first, other, mode)
        if mode == RATIO:
            threshold = max(rules.noise_margin, rules.threshold_ns / first.estimate)
            verdict = verdict_of(estimate - 1, low - 1, high - 1, threshold)
        else:
            threshold = max(rules.threshold_ns, rules.noise_margin * abs(first.estimate))
            verdict = verdict_of(estimate, low, high, threshold)
    except (OverflowError, ValueError, ZeroDivisionError):
        return Comparison(test, first, other, mode, UNKNOWN)
    if verdict == UNKNOWN and not all(map(math.isfinite, (estimate, low, high))):
        return Comparison(test, first, other, mode, UNKNOWN)
    return Comparison(test, first, other, mode, verdict, estimate, low, high, threshold)


def comparisons(runs):
    """For each run after the first, its Comparison by test (every test of any run)."""
    tests = [test for test in TESTS if any(test in run.nets for run in runs)]
    rules = runs[0].rules
    return [{test: compare(test, runs[0].nets.get(test), run.nets.get(test), rules)
             for test in tests} for run in runs[1:]]


def beyond(compared, titles, ratio):
    """One line for each test of each later run that the gate fails: slower with its net
    above ratio times the first's, or unknown."""
    lines = []
    for index, by_test in enumerate(compared, start=1):
        for test, comparison in by_test.items():
            title = f" ({titles[test]})" if test in titles else ""
            named = f"{test} {letter(index)}{title}"
            if comparison.verdict == UNKNOWN:
                lines.append(f"{named} against A is unknown, which no gate passes")
            elif (comparison.verdict == SLOWER
                  and comparison.other.estimate > ratio * comparison.first.estimate):
                lines.append(f"{named} is {comparison.other.estimate:.2f} ns against A's "
                             f"{comparison.first.estimate:.2f} ns: slower beyond {ratio:g} "
                             "times A")
    return lines
