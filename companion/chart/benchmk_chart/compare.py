"""Each run against the first, test by test: the change with its interval, and a verdict.

Mode, per test, from the first run's net A: `ratio` (B / A) when A's interval
lies wholly above 0 and the noise margin of A reaches the threshold in ns
(noise_margin x A >= threshold_ns); otherwise `difference` (B - A in ns),
since a ratio of figures that close to zero says nothing. A later net (or a
round's figure) at or below zero makes it a difference too. The threshold t,
in the mode's unit, is max(noise margin, threshold_ns / A) as a share, or
max(threshold_ns, noise margin x |A|) in ns. The rules are the first run's
(rules.py).

The change and its interval come one of two ways:
- runs made apart (benchmk-chart): the two nets' intervals combined as
  those of two independent estimates, each side of the change from the two
  distances that move it that way (B's low side and A's high side for the
  low bound), in quadrature: on a logarithmic scale for a ratio, in ns for
  a difference;
- rounds run in turn on one core (benchmk-compare): the change of each
  round (B_r / A_r or B_r - A_r), their median and its order-statistics
  interval at the rules' confidence; the pairing takes out what the
  machine's moment does to both alike.

Verdict on the change c with its interval [lo, hi]. A difference in ns,
with t its threshold:
- slower: lo > 0 and c > t (a change is shown, and larger than the noise);
- faster: hi < 0 and c < -t;
- unknown: no figure (a test missing, a bound not finite), or lo < -t and
  hi > t (the interval cannot tell a change from none);
- same: otherwise.
A ratio likewise on its logarithm, so that slower by a factor and faster by
that factor are told apart alike: slower lo > 1 and c > 1 + t; faster
hi < 1 and c < 1 / (1 + t); unknown lo < 1 / (1 + t) and hi > 1 + t.

The gate (--fail-above RATIO) fails a test that has no figure to compare,
and a test whose change is beyond RATIO (a ratio above RATIO, or a
difference above (RATIO - 1) x A, strictly) when it is slower, or unknown
with its estimate on the slower side beyond t: then what the estimate shows
cannot be ruled out. The estimate decides, not the interval's end. An
unknown test whose estimate lies within t passes: its interval is wide
because the test is noisy, and nothing points to a slowdown; the table,
the page and the summary line still call it unknown.
"""
import math

from .median_interval import median_interval
from .runs import TESTS, letter

SLOWER, FASTER, SAME, UNKNOWN = "slower", "faster", "same", "unknown"
VERDICTS = (FASTER, SLOWER, SAME, UNKNOWN)
RATIO, DIFFERENCE = "ratio", "difference"


class Comparison:
    """One test of a later run against the first: the figures of both, the mode, the
    change (ratio or difference, None when unknown) with its interval, the threshold
    in the mode's unit and the verdict; rounds is the number of paired rounds, None
    for runs made apart."""

    def __init__(self, test, first, other, mode, verdict, estimate=None, low=None, high=None,
                 threshold=None, rounds=None):
        self.test, self.first, self.other, self.mode = test, first, other, mode
        self.verdict, self.estimate, self.low, self.high = verdict, estimate, low, high
        self.threshold, self.rounds = threshold, rounds


def mode_of(first, rules):
    """RATIO or DIFFERENCE for a test whose first net is first."""
    if first.low > 0 and rules.noise_margin * first.estimate >= rules.threshold_ns:
        return RATIO
    return DIFFERENCE


def threshold_of(first, mode, rules):
    """The effective threshold: a share of the ratio in RATIO mode, ns in DIFFERENCE."""
    if mode == RATIO:
        return max(rules.noise_margin, rules.threshold_ns / first.estimate)
    return max(rules.threshold_ns, rules.noise_margin * abs(first.estimate))


def verdict_of(mode, change, low, high, threshold):
    """The verdict on a change with its interval (see the module's text)."""
    if not all(math.isfinite(value) for value in (change, low, high, threshold)):
        return UNKNOWN
    if mode == RATIO:
        none, above, below = 1.0, 1.0 + threshold, 1.0 / (1.0 + threshold)
    else:
        none, above, below = 0.0, threshold, -threshold
    if low > none and change > above:
        return SLOWER
    if high < none and change < below:
        return FASTER
    if low < below and high > above:
        return UNKNOWN
    return SAME


def _side(value, estimate, first_value, first_estimate, sign):
    """One bound of a ratio: the distances of B's value and A's value from their
    estimates in quadrature on the log scale; where a figure of B is at or below 0
    (no logarithm), B's value over A's estimate."""
    if value <= 0 or estimate <= 0:
        return value / first_estimate
    spread = math.hypot(math.log(value) - math.log(estimate),
                        math.log(first_value) - math.log(first_estimate))
    return math.exp(math.log(estimate) - math.log(first_estimate) + sign * spread)


def change_apart(first, other, mode):
    """(change, low, high) of two nets of runs made apart."""
    if mode == RATIO:
        # The low bound: B as low as it may be, A as high (and the high bound the
        # other way round).
        low = _side(other.low, other.estimate, first.high, first.estimate, -1)
        high = _side(other.high, other.estimate, first.low, first.estimate, +1)
        return other.estimate / first.estimate, low, high
    change = other.estimate - first.estimate
    down = math.hypot(other.estimate - other.low, first.high - first.estimate)
    up = math.hypot(other.high - other.estimate, first.estimate - first.low)
    return change, change - down, change + up


def _judged(test, first, other, mode, rules, change, rounds=None):
    """The Comparison of a change (estimate, low, high), or unknown where it is none."""
    if change is None:
        return Comparison(test, first, other, mode, UNKNOWN, rounds=rounds)
    estimate, low, high = change
    threshold = threshold_of(first, mode, rules)
    verdict = verdict_of(mode, estimate, low, high, threshold)
    if not all(map(math.isfinite, (estimate, low, high))):
        return Comparison(test, first, other, mode, UNKNOWN, threshold=threshold, rounds=rounds)
    return Comparison(test, first, other, mode, verdict, estimate, low, high, threshold, rounds)


def compare(test, first, other, rules):
    """The Comparison of other against first, two Nets of runs made apart (either may
    be None, which is unknown)."""
    if first is None or other is None:
        return Comparison(test, first, other, None, UNKNOWN)
    mode = mode_of(first, rules)
    # A ratio of a later net at or below zero would be no factor of speed at all.
    if mode == RATIO and other.estimate <= 0:
        mode = DIFFERENCE
    try:
        change = change_apart(first, other, mode)
    except (OverflowError, ValueError, ZeroDivisionError):
        change = None
    return _judged(test, first, other, mode, rules, change)


def comparisons(runs):
    """For each run after the first, its Comparison by test (every test of any run)."""
    tests = [test for test in TESTS if any(test in run.nets for run in runs)]
    rules = runs[0].rules
    return [{test: compare(test, runs[0].nets.get(test), run.nets.get(test), rules)
             for test in tests} for run in runs[1:]]


def paired_changes(firsts, others, mode):
    """The change of each round: B_r / A_r or B_r - A_r."""
    if mode == RATIO:
        return [other / first for first, other in zip(firsts, others)]
    return [other - first for first, other in zip(firsts, others)]


def compare_paired(test, first, other, firsts, others, rules):
    """The Comparison of B against A from rounds run in turn: first and other are the
    two programs' Nets over all rounds (either may be None), firsts and others their
    estimates round by round, in the same order."""
    if first is None or other is None or len(firsts) != len(others) or not firsts:
        return Comparison(test, first, other, None, UNKNOWN)
    mode = mode_of(first, rules)
    # A round's ratio with a figure at or below zero is none.
    if mode == RATIO and min(firsts + others) <= 0:
        mode = DIFFERENCE
    try:
        change = median_interval(paired_changes(firsts, others, mode), rules.confidence)
    except (OverflowError, ValueError, ZeroDivisionError):
        change = None
    return _judged(test, first, other, mode, rules, change, len(firsts))


def paired_comparisons(programs, rounds, rules):
    """For each program after the first, its Comparison by test: programs are the
    Runs over all rounds (Run.nets), rounds[i] the list of program i's round
    estimates by test ({test: net_ns} per round)."""
    tests = [test for test in TESTS if any(test in run.nets for run in programs)]
    compared = []
    for index in range(1, len(programs)):
        by_test = {}
        for test in tests:
            pairs = [(a[test], b[test]) for a, b in zip(rounds[0], rounds[index])
                     if test in a and test in b]
            by_test[test] = compare_paired(
                test, programs[0].nets.get(test), programs[index].nets.get(test),
                [a for a, _ in pairs], [b for _, b in pairs], rules)
        compared.append(by_test)
    return compared


def _slower_beyond_threshold(comparison):
    if comparison.mode == RATIO:
        return comparison.estimate > 1 + comparison.threshold
    return comparison.estimate > comparison.threshold


def fails_gate(comparison, ratio):
    """Whether --fail-above ratio fails this test: no figure; or slower, or unknown
    with its estimate slower beyond the threshold, with the change's estimate beyond
    ratio (strictly)."""
    if comparison.verdict == UNKNOWN:
        if comparison.estimate is None:
            return True
        if not _slower_beyond_threshold(comparison):
            return False
    elif comparison.verdict != SLOWER:
        return False
    if comparison.mode == RATIO:
        return comparison.estimate > ratio
    return comparison.estimate > (ratio - 1) * comparison.first.estimate


def _change_words(comparison):
    if comparison.mode == RATIO:
        return (f"{comparison.estimate:.2f} [{comparison.low:.2f}, {comparison.high:.2f}] "
                "times A")
    return (f"slower than A's {comparison.first.estimate:.2f} ns by "
            f"{comparison.estimate:.2f} ns [{comparison.low:.2f}, {comparison.high:.2f}]")


def beyond(compared, titles, ratio):
    """One line for each test of each later run that the gate fails: "Test04 B
    (title) ...", the test and the run first."""
    lines = []
    for index, by_test in enumerate(compared, start=1):
        for test, comparison in by_test.items():
            if not fails_gate(comparison, ratio):
                continue
            title = f" ({titles[test]})" if test in titles else ""
            named = f"{test} {letter(index)}{title}"
            if comparison.estimate is None:
                lines.append(f"{named} against A is unknown, which no gate passes")
            elif comparison.verdict == UNKNOWN:
                lines.append(f"{named} is {_change_words(comparison)}, unknown: slower "
                             f"beyond {ratio:g} times A by its estimate, which the interval "
                             "cannot rule out")
            else:
                lines.append(f"{named} is {_change_words(comparison)}: slower beyond "
                             f"{ratio:g} times A")
    return lines
