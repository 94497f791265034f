"""benchmk-chart's verdicts and --fail-above, on real runs and runs made to order.

The real runs in runs/ are benchmk-ns outputs of this machine (two pinned runs
of one g++ build, gcc-a and gcc-b, and one of a clang build). Each against
itself is never slower or faster, a copy 30 % slower is slower on every test
of 1 ns or more and a copy 30 % faster faster; no ratio is ever negative.
Two runs of one build are called different on at most one test of thirteen
where their intervals are of a benchmk-ns that makes its figures of rounds.
Nets at or below zero get a difference, never a ratio. --fail-above ends
with 3 and names exactly the tests beyond it, every test in its sight.
"""
import json
import os
import tempfile
import unittest

import chart_fixtures as fixtures
from chart_fixtures import chart, table_rows, verdict_words

SAME_BUILD = ("gcc-a.json", "gcc-b.json")
# The typical nets with intervals narrow enough that a run against itself is the same:
# 0.01 ns, or 0.5 %, either side.
NARROW = {test: (net[0], net[0] - max(0.01, 0.005 * net[0]), net[0] + max(0.01, 0.005 * net[0]))
          for test, net in fixtures.NETS.items()}


def real_runs():
    return sorted(os.path.join(fixtures.RUNS, name) for name in os.listdir(fixtures.RUNS)
                  if name.endswith(".json") and not name.startswith("older"))


def made_of_rounds(path):
    with open(path) as file:
        return all("rounds" in result for result in json.load(file)["benchmarks"]
                   if "/net/" in result.get("name", ""))


class Verdicts(unittest.TestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory()
        self.addCleanup(directory.cleanup)
        self.directory = directory.name

    def write(self, name, output):
        return fixtures.write(self.directory, name, output)

    def exported(self, *arguments):
        export = os.path.join(self.directory, "export.json")
        result = chart(*arguments, "--export-json", export)
        self.assertIn(result.returncode, (0, 3), result.stderr)
        with open(export) as file:
            return result, json.load(file)["comparisons"]

    def test_real_runs_scaled(self):
        for path in real_runs():
            with open(path) as file:
                output = json.load(file)
            name = os.path.basename(path)
            copies = [self.write(f"{factor}-{name}", fixtures.scaled(output, factor))
                      for factor in (1.0, 1.3, 1 / 1.3)]
            _, compared = self.exported(path, *copies)
            by_run = {}
            for entry in compared:
                by_run.setdefault(entry["test"], {})[entry["run"]] = entry
            for test, runs in by_run.items():
                with self.subTest(run=name, test=test):
                    # Against itself, no change is claimed; where the intervals reach
                    # beyond the threshold on both sides, it cannot be told from none.
                    self.assertIn(runs["B"]["verdict"], ("same", "unknown"))
                    if runs["B"]["mode"] == "ratio":
                        self.assertEqual(runs["C"]["verdict"], "slower")
                        self.assertEqual(runs["D"]["verdict"], "faster")
                        self.assertGreater(runs["D"]["change_low"], 0)

    def test_one_build_twice(self):
        paths = [os.path.join(fixtures.RUNS, name) for name in SAME_BUILD]
        if not all(made_of_rounds(path) for path in paths):
            self.skipTest("the real runs predate benchmk-ns's figures made of rounds, whose "
                          "intervals hold from one run to the next: made again, they decide")
        _, compared = self.exported(*paths)
        different = [entry["test"] for entry in compared
                     if entry["verdict"] in ("slower", "faster", "unknown")]
        self.assertLessEqual(len(different), 1, different)

    def test_nets_at_and_below_zero(self):
        nets = dict(fixtures.NETS, Test07=(0.0, 0.0, 0.0), Test11=(-0.5, -0.6, -0.4),
                    Test12=(9.0, 0.0, 18.0))
        zero = self.write("zero.json", fixtures.run(nets))
        other = self.write("other.json", fixtures.run())
        for order in ((zero, other), (other, zero)):
            result, compared = self.exported(*order)
            self.assertEqual(result.stderr, "")
            for entry in compared:
                if entry["test"] in ("Test07", "Test11", "Test12") and order[0] == zero:
                    self.assertEqual(entry["mode"], "difference", entry)
            for row in table_rows(result.stdout)[2:]:
                self.assertNotRegex(" ".join(row), r"\btimes\b.*-", row)

    def test_the_intervals_decide(self):
        """A 15 % change: slower or faster when both intervals are narrow; same when the
        later one reaches back to no change, unknown when beyond it; a wide interval on
        the side away from the first does not hide it."""
        first = self.write("narrow.json", fixtures.run(dict(Test12=(9.0, 8.9, 9.1))))
        cases = [  # the later run's Test12 (estimate, low, high), verdict
            ((10.35, 10.25, 10.45), "slower"), ((10.35, 9.0, 10.45), "same"),
            ((10.35, 8.0, 10.45), "unknown"), ((10.35, 10.25, 14.0), "slower"),
            ((7.8, 7.7, 7.9), "faster"), ((7.8, 7.7, 9.0), "same"),
            ((7.8, 7.7, 9.5), "unknown"), ((7.8, 5.0, 7.9), "faster"),
            ((9.0, 5.0, 14.0), "unknown")]
        for net, verdict in cases:
            with self.subTest(net=net):
                other = self.write("later.json", fixtures.run(dict(Test12=net)))
                result = chart(first, other, "--export-csv", os.devnull)
                self.assertEqual(verdict_words(result.stdout).get("Test12"), [verdict])

    def test_fail_above(self):
        first = self.write("base.json", fixtures.run(NARROW))
        slower = self.write("slower.json", fixtures.scaled(fixtures.run(NARROW), 1.3))
        faster = self.write("faster.json", fixtures.scaled(fixtures.run(NARROW), 0.7))
        near_zero = self.write("near-zero.json", fixtures.run(dict(
            NARROW, Test04=(4.99, 4.9, 5.1), Test01=(3.0, 2.9, 3.1))))
        zeros = self.write("zeros.json", fixtures.run(dict(
            NARROW, Test04=(0.25, 0.24, 0.26), Test01=(0.0, -0.03, 0.03))))
        wide = self.write("wide.json", fixtures.run(dict(NARROW, Test09=(0.30, 0.10, 0.50))))
        svg = os.path.join(self.directory, "gate.svg")
        # 30 % slower: seen on every test of 1 ns or more, and below that wherever 30 %
        # is more than the threshold of 0.05 ns (0.23 ns and more).
        seen = ["Test04", "Test06", "Test07", "Test08", "Test09", "Test10", "Test11", "Test12",
                "Test13"]
        cases = [  # runs, RATIO, status, tests named
            ((first, slower), "1.2", 3, seen),
            ((first, slower), "1.35", 0, []),
            ((first, faster, slower), "1.1", 3, seen),
            ((first, faster), "1.01", 0, []),
            ((first, first), "1.0001", 0, []),
            ((zeros, near_zero), "1.10", 3, ["Test01", "Test04"]),
            ((first, wide), "100", 3, ["Test09"]),
        ]
        for runs, ratio, status, named in cases:
            with self.subTest(runs=[os.path.basename(run) for run in runs], ratio=ratio):
                result = chart(*runs, "--fail-above", ratio, "-o", svg)
                lines = result.stderr.splitlines()
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual([line.split()[1] for line in lines], named)
                self.assertTrue(all(line.startswith("benchmk-chart: Test")
                                    and ("slower beyond" in line or "unknown" in line)
                                    for line in lines), lines)
                self.assertEqual(len(table_rows(result.stdout)), 15)
                self.assertGreater(os.path.getsize(svg), 0)
        for wrong in ("0", "-1", "abc", "inf"):
            with self.subTest(wrong=wrong):
                self.assertEqual(chart(first, "--fail-above", wrong, "-o", svg).returncode, 2)


Verdicts = fixtures.needs_matplotlib(Verdicts)

if __name__ == "__main__":
    unittest.main()
