"""Reading runs: repetitions as rounds, the library's aggregates left aside, the rules.

Each repetition of a TestNN/net result is one round of the test: the net is
the median of the rounds with the median's order-statistics interval when
there are at least the rules' fewest rounds, else the hull of their
intervals; it is unstable when their intervals share no point. Never a
narrow interval that holds none of the repetitions.
"""
import json
import tempfile
import unittest

import chart_fixtures as fixtures
from benchmk_chart.runs import NotARun, read_run


def spread(estimate, half=0.05):
    return (estimate, round(estimate - half, 6), round(estimate + half, 6))


class Rounds(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.addCleanup(self.directory.cleanup)

    def net(self, output):
        path = fixtures.write(self.directory.name, "run.json", output)
        return read_run(path).nets["Test07"]

    def test_repetitions_as_rounds(self):
        cases = [  # name, repetitions, (estimate, low, high), unstable
            ("two that disagree: their hull", [spread(2.40), spread(3.30)],
             (2.85, 2.35, 3.35), True),
            ("two that agree", [spread(2.40), spread(2.42)], (2.41, 2.35, 2.47), False),
            ("five, fewer than the rules' six: the hull", [spread(v) for v in
                                                            (2.0, 2.1, 2.2, 2.3, 9.0)],
             (2.2, 1.95, 9.05), True),
            ("nine: the median's interval x(2), x(8)",
             [spread(v) for v in (2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7, 9.0)],
             (2.4, 2.1, 2.7), True),
            ("six alike", [spread(2.0)] * 6, (2.0, 2.0, 2.0), False),
        ]
        for name, nets, expected, unstable in cases:
            with self.subTest(name):
                net = self.net(fixtures.repeated("Test07", nets))
                self.assertEqual([round(v, 6) for v in (net.estimate, net.low, net.high)],
                                 list(expected))
                self.assertEqual(net.unstable, unstable)
                self.assertEqual(net.rounds, len(nets))
                # Never an interval that holds none of the repetitions' estimates.
                self.assertTrue(any(net.low <= e <= net.high for e, _, _ in nets))

    def test_a_flagged_repetition_flags_the_net(self):
        output = fixtures.repeated("Test07", [spread(2.40), spread(2.41)])
        output["benchmarks"][1]["unstable"] = 1
        self.assertTrue(self.net(output).unstable)

    def test_a_single_result_keeps_its_rounds_and_samples(self):
        output = fixtures.run({"Test07": (2.35, 2.30, 2.41)}, rounds=12, samples=60)
        net = self.net(output)
        self.assertEqual((net.estimate, net.low, net.high, net.rounds, net.samples),
                         (2.35, 2.30, 2.41, 12, 60))

    def test_the_librarys_aggregates_are_left_aside(self):
        output = fixtures.repeated("Test07", [spread(2.40), spread(3.30)])
        for name in ("mean", "median", "stddev"):
            output["benchmarks"].append(fixtures.net_result(
                "Test07", (2.85, 2.80, 2.90), run_type="aggregate", aggregate_name=name,
                name=f"Test07/net/manual_time_{name}"))
        net = self.net(output)
        self.assertEqual([round(v, 6) for v in (net.estimate, net.low, net.high)], [2.85, 2.35, 3.35])
        self.assertEqual(net.rounds, 2)

    def test_refused_in_one_line(self):
        aggregates_only = fixtures.run({"Test07": (2.0, 1.9, 2.1)}, run_type="aggregate",
                                       aggregate_name="median")
        without_rules = fixtures.run()
        for key in fixtures.RULES:
            del without_rules["context"][key]
        wrong_rule = fixtures.run(context={"rule_confidence": "1.5"})
        cases = [  # name, output, words
            ("aggregates only", aggregates_only, "without --benchmark_report_aggregates_only"),
            ("no rules", without_rules, "older benchmk-ns"),
            ("a rule out of range", wrong_rule, "rule_confidence"),
            ("no rule_fewest_rounds", fixtures.run(context={"rule_fewest_rounds": None}),
             "rule_fewest_rounds"),
            ("no intervals", {"context": fixtures.CONTEXT, "benchmarks": [
                {"name": "Test07/net/manual_time", "real_time": 2.0}]}, "predates"),
        ]
        for name, output, words in cases:
            with self.subTest(name):
                with self.assertRaises(NotARun) as refusal:
                    self.net(json.loads(json.dumps(output)))
                self.assertIn(words, str(refusal.exception))
                self.assertNotIn("\n", str(refusal.exception))


if __name__ == "__main__":
    unittest.main()
