"""benchmk-chart's verdicts and --fail-above, on real runs and runs made to order.

The real runs in runs/ are benchmk-ns outputs of this machine: two pinned runs
of one g++ build (gcc-a, gcc-b) and one of a clang build. A run against
itself is never slower or faster; a copy made 30 % slower is slower on every
test compared as a ratio, one made 30 % faster faster; no ratio is ever
negative; a change beyond the threshold is one only where the interval
leaves no doubt; --fail-above ends with 3 and names exactly the tests that
are slower beyond it, or unknown with no figure or with an estimate slower
beyond the threshold and beyond it, and every test is in the gate's sight.
"""
import json
import os
import tempfile
import unittest

import chart_fixtures as fixtures
from chart_fixtures import chart, table_rows, verdict_words


def with_rules(path):
    with open(path) as file:
        return "rule_confidence" in json.load(file).get("context", {})


def real_runs():
    """The real runs made by a benchmk-ns that writes its rules into the context."""
    return [path for path in sorted(os.path.join(fixtures.RUNS, name)
                                    for name in os.listdir(fixtures.RUNS)
                                    if name.endswith(".json")) if with_rules(path)]


def measured_in_rounds(path):
    with open(path) as file:
        return all("rounds" in result for result in json.load(file)["benchmarks"])


@fixtures.needs_matplotlib
class Verdicts(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.addCleanup(self.temporary.cleanup)
        self.directory = self.temporary.name

    def write(self, name, output):
        return fixtures.write(self.directory, name, output)

    @unittest.skipUnless(all(measured_in_rounds(path) for path in real_runs()),
                         "the runs in runs/ were made before intervals held across runs "
                         "(no rounds counter): two of them may differ beyond them")
    def test_two_runs_of_one_build(self):
        result = chart(os.path.join(fixtures.RUNS, "gcc-a.json"),
                       os.path.join(fixtures.RUNS, "gcc-b.json"), "-o", os.devnull)
        self.assertEqual(result.returncode, 0, result.stderr)
        different = [test for test, (verdict,) in verdict_words(result.stdout).items()
                     if verdict in ("slower", "faster")]
        self.assertLessEqual(len(different), 1, different)

    def test_scaled_copies_of_real_runs(self):
        for path in real_runs():
            with open(path) as file:
                output = json.load(file)
            name = os.path.basename(path)
            copies = [self.write(f"{factor}-{name}", fixtures.scaled(output, factor))
                      for factor in (1.0, 1.3, 1 / 1.3)]
            export = os.path.join(self.directory, "scaled.json")
            result = chart(path, *copies, "-o", os.devnull, "--export-json", export)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(export) as file:
                compared = json.load(file)["comparisons"]
            modes = {entry["test"]: entry["mode"] for entry in compared}
            for test, (same, slower, faster) in verdict_words(result.stdout).items():
                with self.subTest(run=name, test=test):
                    self.assertIn(same, ("same", "unknown"))
                    if modes[test] == "ratio":
                        self.assertEqual((slower, faster), ("slower", "faster"))
            rows = table_rows(result.stdout)
            columns = [i for i, column in enumerate(rows[0]) if column.endswith(" against A")]
            for row in rows[2:]:
                for column in columns:
                    if modes[row[0]] == "ratio":
                        self.assertNotIn("-", row[column], f"{name}: a negative ratio {row}")

    def test_runs_of_an_older_benchmk_ns_are_refused(self):
        older = [os.path.join(fixtures.RUNS, name) for name in ("older-a.json", "older-b.json")]
        result = chart(*older, "-o", os.devnull)
        self.assertEqual(result.returncode, 1)
        self.assertIn("older-a.json: not a benchmk-ns JSON run: its context names no rules",
                      result.stderr)

    def test_the_interval_decides(self):
        """A 15 % difference: slower when both intervals are narrow; unknown when the
        later one reaches beyond the threshold on both sides; a wide interval on the side
        away from the first does not hide it."""
        first = self.write("narrow.json", fixtures.run({"Test12": (9.0, 8.9, 9.1)}))
        cases = [  # the later run's Test12 (estimate, low, high), verdict
            ((10.35, 10.25, 10.45), "slower"), ((10.35, 8.0, 10.45), "unknown"),
            ((10.35, 10.25, 14.0), "slower"), ((7.8, 7.7, 7.9), "faster"),
            ((7.8, 7.7, 9.5), "unknown"), ((7.8, 5.0, 7.9), "faster"),
            ((9.05, 9.0, 9.1), "same")]
        for net, verdict in cases:
            with self.subTest(net=net):
                other = self.write("later.json", fixtures.run({"Test12": net}))
                result = chart(first, other, "-o", os.devnull)
                self.assertEqual(verdict_words(result.stdout).get("Test12"), [verdict])

    def test_repetitions_that_disagree_are_no_change(self):
        """2.40 and 3.30 in two repetitions against one run of 2.40: never slower."""
        single = self.write("single.json", fixtures.run({"Test07": (2.40, 2.35, 2.45)}))
        repeated = self.write("repeated.json", fixtures.repeated(
            "Test07", [(2.40, 2.35, 2.45), (3.30, 3.25, 3.35)]))
        result = chart(single, repeated, "-o", os.devnull)
        self.assertEqual(table_rows(result.stdout)[2][3], "2.85 [2.35, 3.35] unstable")
        self.assertNotEqual(verdict_words(result.stdout)["Test07"], ["slower"])


@fixtures.needs_matplotlib
class FailAbove(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.addCleanup(self.temporary.cleanup)
        self.directory = self.temporary.name

    def gate(self, first, others, ratio):
        paths = [fixtures.write(self.directory, f"run{index}.json", output)
                 for index, output in enumerate([first, *others])]
        export = os.path.join(self.directory, "gate.json")
        result = chart(*paths, "--fail-above", ratio, "-o", os.devnull, "--export-json", export)
        with open(export) as file:
            compared = json.load(file)
        return result, compared

    def test_named_exactly_as_the_verdicts_say(self):
        base = fixtures.run()
        cases = [  # later runs, RATIO
            ([fixtures.scaled(base, 1.3)], "1.2"), ([fixtures.scaled(base, 1.3)], "1.35"),
            ([fixtures.scaled(base, 0.7), fixtures.scaled(base, 1.3)], "1.1"),
            ([fixtures.scaled(base, 0.7)], "1.01"), ([base], "1.0001")]
        for others, ratio in cases:
            with self.subTest(runs=len(others) + 1, ratio=ratio):
                result, compared = self.gate(base, others, ratio)
                nets = {(run["run"], test): net for run in compared["runs"]
                        for test, net in run["nets"].items()}
                def beyond_threshold(entry):
                    limit = entry["threshold"] + (1 if entry["mode"] == "ratio" else 0)
                    return entry["change"] > limit

                def fails(entry):
                    if entry["verdict"] == "unknown" and entry["change"] is None:
                        return True
                    if entry["verdict"] == "unknown" and not beyond_threshold(entry):
                        return False
                    return (entry["verdict"] in ("slower", "unknown")
                            and nets[(entry["run"], entry["test"])]["estimate"]
                            > float(ratio) * nets[("A", entry["test"])]["estimate"])

                expected = [f"{entry['test']} {entry['run']}"
                            for entry in compared["comparisons"] if fails(entry)]
                lines = result.stderr.splitlines()
                self.assertEqual(result.returncode, 3 if expected else 0, result.stderr)
                self.assertEqual([" ".join(line.split()[1:3]) for line in lines], expected)
                self.assertEqual(len(table_rows(result.stdout)), 15)

    def test_every_test_in_sight(self):
        """Tests near zero are gated on their difference; a slower test passes at a ratio
        exactly RATIO; a test missing from a later run is unknown, and fails."""
        cases = [  # the first's nets, the later's, RATIO, status, the test named
            ({"Test04": (0.25, 0.24, 0.26)}, {"Test04": (4.99, 4.97, 5.01)}, "1.10", 3,
             "Test04"),
            ({"Test01": (0.0, -0.02, 0.02)}, {"Test01": (3.00, 2.90, 3.10)}, "1.10", 3,
             "Test01"),
            ({"Test12": (9.0, 8.99, 9.01)}, {"Test12": (9.9, 9.89, 9.91)}, "1.1", 0, None),
            ({"Test12": (9.0, 8.99, 9.01)}, {"Test12": (9.9, 9.89, 9.91)}, "1.09", 3, "Test12"),
            ({"Test12": (9.0, 8.99, 9.01), "Test07": (2.0, 1.99, 2.01)},
             {"Test07": (2.0, 1.99, 2.01)}, "5", 3, "Test12"),
        ]
        for first, later, ratio, status, named in cases:
            with self.subTest(first=first, later=later, ratio=ratio):
                result, _ = self.gate(fixtures.run(first), [fixtures.run(later)], ratio)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual([line.split()[1] for line in result.stderr.splitlines()],
                                 [named] if named else [])


if __name__ == "__main__":
    unittest.main()
