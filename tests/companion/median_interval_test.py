"""The median's interval from order statistics: the ranks of the shared table, and its cost.

tests/companion/median_interval_ranks.txt holds lines "n k": the rank k of
the 95 % interval of the median of n values, from exact binomial sums; the
C++ figure of benchmk-ns is checked against the same file.
"""
import os
import random
import unittest

import chart_fixtures as fixtures
from benchmk_chart import median_interval as module
from benchmk_chart.median_interval import interval_rank, median_interval

RANKS = os.path.join(fixtures.HERE, "median_interval_ranks.txt")


def shared_ranks():
    with open(RANKS) as file:
        return [tuple(int(word) for word in line.split()) for line in file if line.strip()]


class Ranks(unittest.TestCase):
    def test_the_shared_table(self):
        ranks = shared_ranks()
        self.assertTrue(any(n >= 100000 for n, _ in ranks), "the table has no large n")
        for n, k in ranks:
            with self.subTest(n=n):
                self.assertEqual(interval_rank(n, 0.95), k)

    def test_other_confidences_from_their_own_sums(self):
        # P(Binomial(n, 1/2) < k) <= (1 - c) / 2, by direct sums of binomial coefficients.
        from math import comb
        for confidence in (0.5, 0.9, 0.99):
            for n in (1, 2, 7, 30, 61, 200):
                with self.subTest(confidence=confidence, n=n):
                    bound = (1 - confidence) / 2 * 2 ** n
                    k = 0
                    while sum(comb(n, j) for j in range(k + 1)) <= bound:
                        k += 1
                    self.assertEqual(interval_rank(n, confidence), k)

    def test_both_ways_of_summing_agree_at_their_border(self):
        for n in range(module.EXACT_UP_TO - 3, module.EXACT_UP_TO + 4):
            exact = interval_rank(n, 0.95) if n <= module.EXACT_UP_TO else None
            saved = module.EXACT_UP_TO
            try:
                module.EXACT_UP_TO = n - 1  # this n by logarithms
                by_logarithms = interval_rank(n, 0.95)
                module.EXACT_UP_TO = n  # and in exact integers
                self.assertEqual(interval_rank(n, 0.95), by_logarithms, f"n = {n}")
            finally:
                module.EXACT_UP_TO = saved
            if exact is not None:
                self.assertEqual(exact, by_logarithms)


class MedianInterval(unittest.TestCase):
    def test_order_statistics(self):
        cases = [  # values, (estimate, low, high) or None
            ([3.0, 1.0, 2.0, 5.0, 4.0], None),                       # five: no 95 % interval
            ([6, 1, 5, 2, 4, 3], (3.5, 1, 6)),                       # six: the extremes
            ([2.5, 3.5] * 3, (3.0, 2.5, 3.5)),                        # holds both sides
            (list(range(100, 0, -1)), (50.5, 40, 61)),               # k = 40 for n = 100
        ]
        for values, expected in cases:
            with self.subTest(values=values[:6]):
                self.assertEqual(median_interval(values, 0.95), expected)

    def test_work_grows_as_one_sort(self):
        """The rank of 100,000 values takes one walk of the binomial's tail (no sum
        recomputed per rank), and the values are sorted once."""
        calls = {"sorted": 0}
        real_sorted = sorted

        def counted(values, *arguments, **options):
            calls["sorted"] += 1
            return real_sorted(values, *arguments, **options)

        import math
        terms = {"lgamma": 0}
        real_lgamma = math.lgamma

        def counted_lgamma(x):
            terms["lgamma"] += 1
            return real_lgamma(x)

        module.sorted = counted
        module.math.lgamma = counted_lgamma
        try:
            values = [random.random() for _ in range(100000)]
            estimate, low, high = median_interval(values, 0.95)
        finally:
            del module.sorted
            module.math.lgamma = real_lgamma
        self.assertEqual(calls["sorted"], 1)
        # Three logarithms of factorials per term, up to the rank (49,690) and one more.
        self.assertLessEqual(terms["lgamma"], 3 * 49692)
        ordered = sorted(values)
        self.assertEqual((low, high), (ordered[49689], ordered[100000 - 49690]))


if __name__ == "__main__":
    unittest.main()
