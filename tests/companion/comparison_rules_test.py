"""The comparison's rules at their edges: the rules read from a run, the mode, the
change's interval, the verdict and the gate.

Each case is a figure on one side of a boundary that a plausible slip would
move: the mode at exactly the net where the noise margin reaches the
threshold in ns; the absolute threshold deciding below 1 ns; the ratio's low
bound from B's low side and A's high side, the sides added in quadrature on
the log scale; "faster" at 1 / (1 + t); the gate on the estimate, never on a
"same" test, and not at a ratio exactly equal to it. Paired rounds take the
change round by round.
"""
import math
import unittest

import chart_fixtures as fixtures
from benchmk_chart.compare import (DIFFERENCE, FASTER, RATIO, SAME, SLOWER, UNKNOWN, beyond,
                                   compare, compare_paired, fails_gate)
from benchmk_chart.rules import Rules, differing_rules, rules_of
from benchmk_chart.runs import Net, NotARun, Run


def rules(margin="0.03", threshold="0.05", **others):
    return rules_of(dict(fixtures.RULES, rule_noise_margin=margin, rule_threshold_ns=threshold,
                         **others))


def net(estimate, low, high):
    return Net(estimate, low, high)


class RulesOfARun(unittest.TestCase):
    def test_the_rules_as_written(self):
        read = rules_of(fixtures.CONTEXT)
        self.assertEqual(read, Rules(confidence=0.95, interval="median order statistics",
                                     tolerance_relative=0.1, tolerance_ns=0.3, fewest_rounds=6,
                                     noise_margin=0.03, threshold_ns=0.05))
        self.assertIsInstance(read.fewest_rounds, int)

    def test_a_wrong_rule_is_refused_in_one_short_line(self):
        cases = [  # key, value
            ("rule_noise_margin", "nan"), ("rule_noise_margin", "-0.01"),
            ("rule_noise_margin", "inf"), ("rule_threshold_ns", "1" + "0" * 4000),
            ("rule_threshold_ns", 10 ** 4000), ("rule_threshold_ns", float("inf")),
            ("rule_confidence", "1"), ("rule_confidence", "0"), ("rule_confidence", True),
            ("rule_fewest_rounds", "6.5"), ("rule_fewest_rounds", "0"),
            ("rule_tolerance_relative", "ten"), ("rule_tolerance_ns", None),
            ("rule_noise_margin", "0.03\n\x1b[31mred"), ("rule_threshold_ns", ["0.05"]),
        ]
        for key, value in cases:
            with self.subTest(key=key, value=str(value)[:20]):
                with self.assertRaises(NotARun) as caught:
                    rules_of(dict(fixtures.CONTEXT, **{key: value}))
                line = str(caught.exception)
                self.assertIn(key, line)
                self.assertNotIn("\n", line)
                self.assertNotIn("\x1b", line)
                self.assertLess(len(line), 200)

    def test_missing_rules(self):
        without = {k: v for k, v in fixtures.CONTEXT.items() if k != "rule_threshold_ns"}
        with self.assertRaisesRegex(NotARun, "rule_threshold_ns"):
            rules_of(without)
        older = {k: v for k, v in fixtures.CONTEXT.items() if not k.startswith("rule_")}
        with self.assertRaisesRegex(NotARun, "older benchmk-ns"):
            rules_of(older)

    def test_a_later_run_with_other_rules_is_named(self):
        runs = [Run(name, {}, {}, {}, rule) for name, rule in
                (("a.json", rules()), ("b.json", rules()), ("c.json", rules(margin="0.05")))]
        lines = differing_rules(runs)
        self.assertEqual(len(lines), 1)
        self.assertTrue(lines[0].startswith("c.json") and "noise_margin" in lines[0], lines)


class Mode(unittest.TestCase):
    def test_the_boundary_of_the_ratio(self):
        # A margin of 0.25 reaches a threshold of 0.125 ns at a net of exactly 0.5 ns.
        edge = rules(margin="0.25", threshold="0.125")
        cases = [  # A's net, mode
            ((0.5, 0.49, 0.51), RATIO), ((0.4999, 0.49, 0.51), DIFFERENCE),
            ((3.0, 0.0, 6.0), DIFFERENCE), ((3.0, 1e-9, 6.0), RATIO),
            ((-1.0, -1.1, -0.9), DIFFERENCE),
        ]
        for first, mode in cases:
            with self.subTest(first=first):
                found = compare("Test04", net(*first), net(*first), edge)
                self.assertEqual(found.mode, mode)

    def test_below_one_ns_the_threshold_in_ns_decides(self):
        first = net(0.30, 0.29, 0.31)
        cases = [  # B's net, verdict (threshold 0.05 ns; 3 % of 0.30 would be 0.009)
            ((0.34, 0.335, 0.345), SAME), ((0.36, 0.355, 0.365), SLOWER),
            ((0.26, 0.255, 0.265), SAME), ((0.24, 0.235, 0.245), FASTER),
            ((0.30, 0.10, 0.50), UNKNOWN),
        ]
        for other, verdict in cases:
            with self.subTest(other=other):
                found = compare("Test08", first, net(*other), rules())
                self.assertEqual((found.mode, found.verdict), (DIFFERENCE, verdict))
                self.assertAlmostEqual(found.threshold, 0.05)

    def test_a_difference_combines_the_sides_in_quadrature(self):
        found = compare("Test01", net(0.0, -0.03, 0.04), net(3.0, 2.9, 3.1), rules())
        self.assertAlmostEqual(found.estimate, 3.0)
        self.assertAlmostEqual(found.low, 3.0 - math.hypot(0.1, 0.04))
        self.assertAlmostEqual(found.high, 3.0 + math.hypot(0.1, 0.03))
        self.assertEqual(found.verdict, SLOWER)


class RatioInterval(unittest.TestCase):
    def test_each_bound_takes_the_side_that_moves_it(self):
        cases = [  # A, B, verdict: A's wide side is the one that must count
            # A may be much higher: the ratio's low bound reaches below 1.
            ((10.0, 9.99, 11.2), (11.0, 10.99, 11.01), SAME),
            # A may be much lower: the ratio's high bound reaches above 1.
            ((10.0, 8.9, 10.01), (9.0, 8.99, 9.01), SAME),
            # A's wide side moves the ratio the other way: no doubt left.
            ((10.0, 8.9, 10.01), (11.0, 10.99, 11.01), SLOWER),
            ((10.0, 9.99, 11.2), (9.0, 8.99, 9.01), FASTER),
        ]
        for first, other, verdict in cases:
            with self.subTest(first=first, other=other):
                found = compare("Test12", net(*first), net(*other), rules())
                self.assertEqual((found.mode, found.verdict), (RATIO, verdict))

    def test_sides_in_quadrature_on_the_log_scale(self):
        # ln(10.4 / 10.15) and ln(10.2 / 10) in quadrature: 0.03137; added, 0.04413
        # would put the low bound at 0.9951, below 1.
        found = compare("Test12", net(10.0, 9.8, 10.2), net(10.4, 10.15, 10.6), rules())
        self.assertAlmostEqual(found.estimate, 1.04)
        self.assertAlmostEqual(found.low, 1.00788, places=5)
        self.assertAlmostEqual(found.high, 1.04 * math.exp(math.hypot(math.log(10.6 / 10.4),
                                                                      math.log(10 / 9.8))))
        self.assertEqual(found.verdict, SLOWER)

    def test_faster_at_one_over_one_plus_the_threshold(self):
        first = net(10.0, 9.995, 10.005)
        cases = [  # B, verdict: 1 / 1.03 = 0.97087, 1 - 0.03 = 0.97
            ((9.705, 9.70, 9.71), FASTER), ((9.72, 9.715, 9.725), SAME),
            ((10.305, 10.30, 10.31), SLOWER), ((10.295, 10.29, 10.30), SAME),
        ]
        for other, verdict in cases:
            with self.subTest(other=other):
                self.assertEqual(compare("Test12", first, net(*other), rules()).verdict, verdict)

    def test_a_later_net_at_or_below_zero_is_a_difference(self):
        for other in ((-0.1, -0.2, 0.05), (0.0, 0.0, 0.0)):
            with self.subTest(other=other):
                found = compare("Test12", net(10.0, 9.9, 10.1), net(*other), rules())
                self.assertEqual((found.mode, found.verdict), (DIFFERENCE, FASTER))
        # Its low bound alone at zero keeps the ratio, the bound B's low over A.
        found = compare("Test12", net(10.0, 9.9, 10.1), net(5.0, 0.0, 5.1), rules())
        self.assertEqual((found.mode, found.low), (RATIO, 0.0))


class Gate(unittest.TestCase):
    def test_what_fails_the_gate(self):
        cases = [  # A, B, RATIO, fails
            # same: within the 3 % margin, though above RATIO
            ((10.0, 9.99, 10.01), (10.2, 10.19, 10.21), 1.01, False),
            # slower, its estimate below RATIO and its interval's high end above it
            ((10.0, 9.99, 10.01), (10.8, 10.5, 11.2), 1.10, False),
            ((10.0, 9.99, 10.01), (11.2, 11.1, 11.3), 1.10, True),
            # a ratio exactly RATIO passes; just beyond it fails
            ((2.0, 1.99, 2.01), (2.2, 2.19, 2.21), 1.10, False),
            ((2.0, 1.99, 2.01), (2.2, 2.19, 2.21), 1.0999, True),
            # below the ratio's range: the difference against RATIO - 1 of A
            ((0.25, 0.24, 0.26), (4.99, 4.9, 5.1), 1.10, True),
            ((0.0, -0.03, 0.04), (3.0, 2.9, 3.1), 1.10, True),
            ((0.30, 0.29, 0.31), (0.36, 0.355, 0.365), 1.25, False),
            ((0.30, 0.29, 0.31), (0.40, 0.395, 0.405), 1.25, True),
            # faster never fails
            ((10.0, 9.99, 10.01), (5.0, 4.9, 5.1), 1.0001, False),
        ]
        unknown = [  # fails only where its estimate is slower beyond the threshold
            # (0.05 ns; 3 % for a ratio) and beyond RATIO
            ((0.30, 0.29, 0.31), (0.30, 0.10, 0.50), 1.0001, False),
            ((0.30, 0.29, 0.31), (0.34, 0.05, 0.65), 1.01, False),
            ((0.30, 0.29, 0.31), (0.50, 0.05, 0.95), 1.10, True),
            ((0.30, 0.29, 0.31), (0.50, 0.05, 0.95), 2.0, False),
            ((10.0, 9.99, 10.01), (11.0, 8.0, 14.0), 1.05, True),
            ((10.0, 9.99, 10.01), (11.0, 8.0, 14.0), 1.2, False),
            ((10.0, 9.99, 10.01), (10.2, 7.0, 13.0), 1.01, False),
            ((10.0, 9.99, 10.01), (9.0, 6.0, 12.0), 1.0001, False),
        ]
        for first, other, ratio, fails in cases + unknown:
            with self.subTest(first=first, other=other, ratio=ratio):
                found = compare("Test04", net(*first), net(*other), rules())
                self.assertEqual(found.verdict == UNKNOWN,
                                 (first, other, ratio, fails) in unknown, vars(found))
                self.assertEqual(fails_gate(found, ratio), fails, vars(found))

    def test_the_lines_name_each_test_that_fails(self):
        rule = rules()
        by_test = {"Test01": compare("Test01", net(0.0, -0.03, 0.04), net(3.0, 2.9, 3.1), rule),
                   "Test04": compare("Test04", net(0.25, 0.24, 0.26), net(4.99, 4.9, 5.1), rule),
                   "Test07": compare("Test07", net(2.3, 2.29, 2.31), net(2.3, 2.29, 2.31), rule),
                   "Test08": compare("Test08", net(0.30, 0.29, 0.31), net(0.50, 0.05, 0.95), rule),
                   "Test09": compare("Test09", net(0.20, 0.0, 0.4), net(0.21, -0.1, 0.5), rule),
                   "Test12": compare("Test12", None, net(9.0, 8.9, 9.1), rule)}
        lines = beyond([by_test], {"Test04": "MOVE 1000"}, 1.10)
        self.assertEqual([line.split()[:2] for line in lines],
                         [["Test01", "B"], ["Test04", "B"], ["Test08", "B"], ["Test12", "B"]])
        self.assertIn("Test04 B (MOVE 1000) is slower", lines[1])
        self.assertIn("by 0.20 ns [-0.25, 0.65], unknown: slower beyond 1.1 times A", lines[2])
        self.assertIn("unknown, which no gate passes", lines[3])


class Paired(unittest.TestCase):
    def test_the_change_is_taken_round_by_round(self):
        # The rounds swing by 20 % together; B is 5 % slower in every one of them.
        firsts = [10.0, 12.0] * 6
        others = [value * 1.05 for value in firsts]
        overall = net(11.0, 10.0, 12.0)
        found = compare_paired("Test12", overall, net(11.55, 10.5, 12.6), firsts, others,
                               rules())
        self.assertEqual((found.mode, found.verdict, found.rounds), (RATIO, SLOWER, 12))
        self.assertAlmostEqual(found.estimate, 1.05)
        self.assertAlmostEqual(found.low, 1.05)
        # Paired the other way round, the same figures tell nothing.
        crossed = compare_paired("Test12", overall, net(11.55, 10.5, 12.6), firsts,
                                 others[1:] + others[:1], rules())
        self.assertNotEqual(crossed.verdict, SLOWER)

    def test_differences_and_too_few_rounds(self):
        firsts = [0.30, 0.32, 0.28, 0.31, 0.29, 0.30, 0.33, 0.27, 0.30]
        others = [value + 0.08 for value in firsts]
        found = compare_paired("Test08", net(0.30, 0.28, 0.32), net(0.38, 0.36, 0.40),
                               firsts, others, rules())
        self.assertEqual((found.mode, found.verdict), (DIFFERENCE, SLOWER))
        self.assertAlmostEqual(found.estimate, 0.08)
        # Five rounds give no interval at 95 %: unknown, which the gate fails.
        few = compare_paired("Test08", net(0.30, 0.28, 0.32), net(0.38, 0.36, 0.40),
                             firsts[:5], others[:5], rules())
        self.assertEqual(few.verdict, UNKNOWN)
        self.assertTrue(fails_gate(few, 1.5))

    def test_a_round_at_or_below_zero_makes_it_a_difference(self):
        firsts = [2.0] * 8 + [-0.1]
        found = compare_paired("Test13", net(2.0, 1.9, 2.1), net(2.0, 1.9, 2.1), firsts,
                               list(firsts), rules())
        self.assertEqual((found.mode, found.verdict), (DIFFERENCE, SAME))


if __name__ == "__main__":
    unittest.main()
