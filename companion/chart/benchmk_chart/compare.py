"""Each run against the first, test by test: the ratio with its interval, and a verdict.

The ratio B / A of two nets gets its 95 % interval from the two nets'
intervals, combined on a logarithmic scale as the intervals of two independent
estimates (the square root of the sum of the squared distances of each bound
from its estimate, taken on the side that moves the ratio that way). The
verdict:
- below resolution: either net's estimate is below the resolution, or its
  interval reaches down to zero or below; no ratio is given;
- slower: the whole interval of the ratio lies above 1 + noise;
- faster: the whole interval lies below 1 / (1 + noise);
- same: otherwise, the difference is within the noise of the two runs.
The noise is the larger of a relative share and an absolute difference in ns
(taken relative to the first run's net): what two runs of one build differ by
beyond their own intervals, from one process to the next.
"""
import math

SLOWER, FASTER, SAME, BELOW = "slower", "faster", "same", "below resolution"
RESOLUTION_NS = 0.5
NOISE = 0.10
NOISE_NS = 0.1


class Comparison:
    def __init__(self, verdict, ratio=None, low=None, high=None):
        self.verdict, self.ratio, self.low, self.high = verdict, ratio, low, high


def resolved(net, resolution):
    """Whether a ratio of this net means anything: far enough from zero, interval clear of it."""
    return net.low > 0 and net.estimate >= resolution


def compare(first, other, resolution=RESOLUTION_NS, noise=NOISE, noise_ns=NOISE_NS):
    """The Comparison of other against first (two Nets, either may be None)."""
    if first is None or other is None:
        return None
    if not (resolved(first, resolution) and resolved(other, resolution)):
        return Comparison(BELOW)
    centre = math.log(other.estimate) - math.log(first.estimate)
    down = math.hypot(math.log(other.estimate) - math.log(other.low),
                      math.log(first.high) - math.log(first.estimate))
    up = math.hypot(math.log(other.high) - math.log(other.estimate),
                    math.log(first.estimate) - math.log(first.low))
    low, high = math.exp(centre - down), math.exp(centre + up)
    threshold = 1 + max(noise, noise_ns / first.estimate)
    if low > threshold:
        verdict = SLOWER
    elif high < 1 / threshold:
        verdict = FASTER
    else:
        verdict = SAME
    return Comparison(verdict, math.exp(centre), low, high)


def comparisons(runs, **limits):
    """For each run after the first, its Comparison by test."""
    first = runs[0].nets
    return [{test: compare(first.get(test), run.nets.get(test), **limits) for test in first}
            for run in runs[1:]]


def beyond(runs, compared, titles, ratio):
    """One line for each test of each run that is slower than ratio times the first run."""
    lines = []
    for index, by_test in enumerate(compared, start=1):
        for test, comparison in by_test.items():
            if comparison and comparison.verdict == SLOWER and comparison.ratio > ratio:
                title = f" {titles[test]}" if test in titles else ""
                lines.append(f"{test}{title}: {letter(index)} is {comparison.ratio:.2f} times A "
                             f"({comparison.low:.2f}-{comparison.high:.2f}), slower beyond "
                             f"{ratio:g}")
    return lines


def letter(index):
    return chr(ord("A") + index) if index < 26 else f"R{index + 1}"


def number(value):
    text = f"{value:.2f}"
    return "0.00" if text == "-0.00" else text


def net_text(net):
    """"2.35 [2.30, 2.41]", with "unstable" where the run flagged it."""
    if net is None:
        return "not run"
    text = f"{number(net.estimate)} [{number(net.low)}, {number(net.high)}]"
    return text + " unstable" if net.unstable else text


def ratio_text(comparison):
    if comparison is None or comparison.ratio is None:
        return "–"
    return f"{comparison.ratio:.2f} [{comparison.low:.2f}, {comparison.high:.2f}]"


def verdict_text(comparison):
    return "–" if comparison is None else comparison.verdict
