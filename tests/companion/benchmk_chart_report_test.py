"""The report model: summary lines, the cells of each row, and the exports that render it.

The verdicts are data (compare.py gives them): the report only says them, so
these cases hand it comparisons made to order.
"""
import csv
import io
import json
import math
import unittest

import chart_fixtures as fixtures
from benchmk_chart.compare import Comparison
from benchmk_chart.export import as_csv, as_json
from benchmk_chart.report import Report
from benchmk_chart.rules import rules_of
from benchmk_chart.runs import Net, Run
from benchmk_chart.table import markdown

RULES = rules_of(fixtures.CONTEXT)


def a_run(name, nets, titles=None, context=None):
    return Run(name, {test: Net(*net) for test, net in nets.items()},
               titles if titles is not None else dict(fixtures.TITLES),
               dict(fixtures.CONTEXT, **(context or {})), RULES)


def change(test, mode, verdict, figures=(None, None, None), threshold=0.03):
    estimate, low, high = figures
    return Comparison(test, Net(1.0, 0.9, 1.1), Net(1.0, 0.9, 1.1), mode, verdict,
                      estimate, low, high, threshold)


class Cells(unittest.TestCase):
    def test_change_and_verdict_texts(self):
        cases = [  # mode, verdict, (change, low, high), change text, verdict text
            ("ratio", "slower", (1.11, 1.07, 1.14), "1.11 [1.07, 1.14]", "1.11 times slower"),
            ("ratio", "faster", (0.5, 0.45, 0.55), "0.50 [0.45, 0.55]", "2.00 times faster"),
            ("ratio", "same", (1.01, 0.98, 1.03), "1.01 [0.98, 1.03]", "same"),
            ("difference", "slower", (0.12, 0.08, 0.15), "+0.12 ns [0.08, 0.15]",
             "slower by 0.12 ns [0.08, 0.15]"),
            ("difference", "faster", (-0.12, -0.15, -0.08), "-0.12 ns [-0.15, -0.08]",
             "faster by 0.12 ns [0.08, 0.15]"),
            ("difference", "same", (-0.001, -0.02, 0.02), "0.00 ns [-0.02, 0.02]", "same"),
            ("difference", "unknown", (None, None, None), "–", "unknown"),
            ("ratio", "unknown", (1.0, 0.2, math.inf), "–", "unknown"),
        ]
        for mode, verdict, figures, change_text, verdict_text in cases:
            with self.subTest(mode=mode, verdict=verdict, figures=figures):
                report = Report([a_run("a.json", {"Test07": (2, 1, 3)}),
                                 a_run("b.json", {"Test07": (2, 1, 3)})],
                                [{"Test07": change("Test07", mode, verdict, figures)}])
                row = report.rows[0]
                self.assertEqual((row.change_texts, row.verdict_texts),
                                 ([change_text], [verdict_text]))

    def test_net_texts(self):
        nets = {"Test01": (0.004, -0.004, 0.01), "Test07": (2.354, 2.3, 2.41, 41, True)}
        report = Report([a_run("a.json", nets)], [])
        self.assertEqual([row.net_texts for row in report.rows],
                         [["0.00 [0.00, 0.01]"], ["2.35 [2.30, 2.41] unstable"]])


class Summary(unittest.TestCase):
    def report(self, verdicts_of_b, verdicts_of_c=None):
        nets = {test: (1.0, 0.9, 1.1) for test in fixtures.TESTS}
        figures = {"faster": (0.4348, 0.42, 0.45), "slower": (1.2, 1.1, 1.3),
                   "same": (1.0, 0.98, 1.02), "unknown": (None, None, None)}
        compared = [{test: change(test, "ratio", verdict, figures[verdict])
                     for test, verdict in zip(fixtures.TESTS, verdicts)}
                    for verdicts in filter(None, (verdicts_of_b, verdicts_of_c))]
        runs = [a_run(f"{letter}.json", nets) for letter in "abc"[:1 + len(compared)]]
        return Report(runs, compared)

    def test_lines(self):
        cases = [  # verdicts of B's 13 tests (C's), the summary lines
            (["slower"] * 9 + ["same"] * 3 + ["faster"], None,
             ["B: test 13 2.30 times faster, 9 slower, 3 the same"]),
            (["same"] * 13, None, ["B: 13 the same"]),
            (["same"] * 12 + ["unknown"], ["faster"] * 2 + ["same"] * 11,
             ["B: 12 the same, test 13 unknown", "C: 2 faster, 11 the same"]),
            (["slower"] + ["same"] * 12, None, ["B: test 01 1.20 times slower, 12 the same"]),
        ]
        for b, c, lines in cases:
            with self.subTest(lines=lines):
                report = self.report(b, c)
                self.assertEqual(report.summary, lines)
                # The table and its summary: at the top, each line once.
                self.assertEqual(fixtures.summary_lines(markdown(report)), lines)

    def test_a_run_alone(self):
        report = Report([a_run("a.json", fixtures.NETS)], [])
        self.assertEqual(report.summary, ["A: 13 tests, no other run to compare with"])


class Exports(unittest.TestCase):
    def report(self):
        titles = dict(fixtures.TITLES, Test07="=HYPERLINK(\"x\")")
        runs = [a_run("a.json", {"Test07": (2.0, 1.9, 2.1), "Test01": (0.0, -0.1, 0.1)}, titles),
                a_run("b.json", {"Test07": (2.4, 2.3, 2.5, 41, True)}, titles)]
        compared = [{"Test01": change("Test01", None, "unknown"),
                     "Test07": change("Test07", "ratio", "slower", (1.2, 1.1, 1.3), 0.03)}]
        return Report(runs, compared)

    def test_json(self):
        document = json.loads(as_json(self.report()))
        self.assertEqual(document["summary"], ["B: test 07 1.20 times slower, test 01 unknown"])
        self.assertEqual([run["run"] for run in document["runs"]], ["A", "B"])
        self.assertEqual(document["runs"][1]["nets"]["Test07"],
                         {"estimate": 2.4, "low": 2.3, "high": 2.5, "rounds": 1,
                          "unstable": True})
        self.assertIsNone(document["runs"][1]["nets"]["Test01"])
        by_test = {entry["test"]: entry for entry in document["comparisons"]}
        self.assertEqual({key: by_test["Test07"][key] for key in
                          ("run", "against", "mode", "change", "change_low", "change_high",
                           "threshold", "verdict")},
                         {"run": "B", "against": "A", "mode": "ratio", "change": 1.2,
                          "change_low": 1.1, "change_high": 1.3, "threshold": 0.03,
                          "verdict": "slower"})
        self.assertEqual((by_test["Test01"]["change"], by_test["Test01"]["verdict"]),
                         (None, "unknown"))

    def test_json_has_no_infinity(self):
        report = self.report()
        report.rows[1].changes[0].high = math.inf
        text = as_json(report).decode()
        self.assertNotIn("Infinity", text)
        self.assertIsNone(json.loads(text)["comparisons"][1]["change_high"])

    def test_csv(self):
        lines = list(csv.DictReader(io.StringIO(as_csv(self.report()).decode())))
        self.assertEqual([(line["run"], line["test"]) for line in lines],
                         [("A", "Test01"), ("A", "Test07"), ("B", "Test01"), ("B", "Test07")])
        last = lines[3]
        self.assertEqual((last["net_ns"], last["net_low_ns"], last["net_high_ns"],
                          last["unstable"], last["mode"], last["change"], last["verdict"]),
                         ("2.4", "2.3", "2.5", "1", "ratio", "1.2", "slower"))
        self.assertEqual(lines[0]["verdict"], "")  # the first run has no change
        self.assertEqual(lines[2]["net_ns"], "")   # not in run B
        # A title a spreadsheet would take for a formula stays text.
        self.assertEqual(last["title"], "'=HYPERLINK(\"x\")")


class Page(unittest.TestCase):
    def test_text_from_the_files_is_escaped(self):
        """Titles, host names and file names reach the page as text, never as markup
        (the page's own elements are all it has)."""
        from benchmk_chart.page import page
        title = "<b>Potenzierung</b><script>alert(1)</script> & \"q\""
        runs = [a_run("<i>a</i>.json", {"Test12": (9.0, 8.9, 9.1)}, {"Test12": title},
                      {"host_name": "<img src=x>"})]
        text = page(Report(runs, []), b"<?xml version='1.0'?>\n<svg></svg>").decode()
        for raw in ("<b>", "<script>", "<img", "<i>"):
            self.assertNotIn(raw, text)
        self.assertIn("&lt;b&gt;Potenzierung&lt;/b&gt;&lt;script&gt;alert(1)&lt;/script&gt; "
                      "&amp; &quot;q&quot;", text)
        self.assertIn("&lt;img src=x&gt;", text)
        self.assertIn("<div id=\"chart\"><svg></svg></div>", text)


if __name__ == "__main__":
    unittest.main()
