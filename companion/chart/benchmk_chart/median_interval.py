"""The median of a set of values and its distribution-free interval.

The interval of the median at a confidence c is the pair of order statistics
x(k) and x(n + 1 - k) (1-based, values sorted), with k the largest rank that
keeps P(Binomial(n, 1/2) < k) <= (1 - c) / 2: the median of what the values
were drawn from lies below x(k) only when fewer than k values fall below it,
and above x(n + 1 - k) likewise. k = 0 means n values are too few for an
interval at that confidence.

interval_rank(n, confidence) -> k
    walks the binomial's lower tail once: O(n), exact integer sums while the
    numbers stay small, logarithms of the terms beyond (where a tie with the
    bound to 1e-12 cannot occur).
median_interval(values, confidence) -> (estimate, low, high), or None when
    there are too few values; O(n log n) (one sort).
"""
import math
from fractions import Fraction

# Up to this n the tail is summed in exact integers (about n bits each); beyond
# it each term is a float from its logarithm, whose sum is good to ~1e-13.
EXACT_UP_TO = 4096


def _tail_share(confidence):
    if not 0 < confidence < 1:
        raise ValueError(f"a confidence in (0, 1), not {confidence!r}")
    return (1 - Fraction(str(confidence))) / 2


def interval_rank(n, confidence):
    """The largest k with P(Binomial(n, 1/2) < k) <= (1 - confidence) / 2, 0 when none."""
    if n < 1:
        return 0
    share = _tail_share(confidence)
    if n <= EXACT_UP_TO:
        # Step: add C(n, k) to the sum of C(n, j) for j < k while the sum stays
        # within share * 2^n, in exact integers.
        bound = share * (1 << n)
        k, below, term = 0, 0, 1
        while k <= n and below + term <= bound:
            below += term
            term = term * (n - k) // (k + 1)
            k += 1
        return k
    limit = float(share)
    log_whole = n * math.log(2)
    log_n = math.lgamma(n + 1)
    k, below = 0, 0.0
    while k <= n:
        term = math.exp(log_n - math.lgamma(k + 1) - math.lgamma(n - k + 1) - log_whole)
        if below + term > limit:
            break
        below += term
        k += 1
    return k


def median_interval(values, confidence):
    """(median, x(k), x(n + 1 - k)) of values at the confidence, or None when k is 0."""
    ordered = sorted(values)
    n = len(ordered)
    k = interval_rank(n, confidence)
    if k == 0:
        return None
    middle = n // 2
    median = ordered[middle] if n % 2 else (ordered[middle - 1] + ordered[middle]) / 2
    return median, ordered[k - 1], ordered[n - k]
