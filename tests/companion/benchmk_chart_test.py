"""benchmk-chart on a real run of benchmk-ns: its table and its chart.

One quick run of benchmk-ns's nets, compared with a copy of itself made 30 %
slower by another compiler: the table gives each test's net and interval as
the file has them, the summary line and, where the test is compared as a
ratio, 1.30 with the verdict the exported comparison gives; the SVG names every test
with its title, both runs by host, compiler and flags, says "ns per
iteration, lower is faster" and draws an error bar for each run of each
test; a run without a context is named by its file. benchmk-ns is
BENCHMK_NS from the environment (skipped without it).
"""
import json
import os
import statistics
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import chart_fixtures as fixtures
from chart_fixtures import TESTS, chart, table_rows

PROGRAM = os.environ.get("BENCHMK_NS")


def file_nets(output):
    """Each test's net as the chart should give it: the one result's, else the median."""
    nets = {}
    for result in output["benchmarks"]:
        test, _, rest = result.get("run_name", result["name"]).partition("/")
        if rest.startswith("net") and result.get("run_type") != "aggregate":
            nets.setdefault(test, []).append(result["net_ns"])
    return {test: statistics.median(values) for test, values in nets.items()}


@unittest.skipIf(not PROGRAM, "BENCHMK_NS names no benchmk-ns program to run")
@fixtures.needs_matplotlib
class RealRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory()
        cls.directory = cls.temporary.name
        path = os.path.join(cls.directory, "run.json")
        result = subprocess.run([PROGRAM, "--benchmark_filter=/net", "--benchmark_min_time=0.01",
                                 f"--benchmark_out={path}"], capture_output=True, text=True,
                                timeout=600)
        if result.returncode != 0:
            raise AssertionError(f"benchmk-ns ended with {result.returncode}: {result.stderr}")
        with open(path) as file:
            cls.output = json.load(file)
        # A benchmk-ns that predates the rules in the context: its figures are still its own.
        for key, value in fixtures.RULES.items():
            cls.output["context"].setdefault(key, value)
        cls.first = fixtures.write(cls.directory, "real.json", cls.output)

    @classmethod
    def tearDownClass(cls):
        cls.temporary.cleanup()

    def test_chart_and_table(self):
        slower = fixtures.scaled(self.output, 1.3)
        slower["context"]["compiler"] = "Clang 99.0.0"
        second = fixtures.write(self.directory, "slower.json", slower)
        svg = os.path.join(self.directory, "runs.svg")
        export = os.path.join(self.directory, "runs.json")
        result = chart(self.first, second, "-o", svg, "--export-json", export)
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ElementTree.parse(svg).getroot()
        texts = "".join(root.itertext())
        titles = {b.get("run_name", b["name"]).split("/")[0]: b["label"]
                  for b in self.output["benchmarks"] if "label" in b}
        for test in TESTS:
            self.assertIn(f"{test[4:]}  {titles.get(test, '')}".strip(), texts)
        context = self.output["context"]
        for letter, compiler in (("A", context["compiler"]), ("B", "Clang 99.0.0")):
            self.assertIn(f"{letter}: {context['host_name']}, {compiler}, "
                          f"{context['build_flags']}", texts)
        self.assertIn("ns per iteration, lower is faster", texts)
        # Every run of every test is an error bar: a line with a cap at each end.
        bars = [g for g in root.iter("{http://www.w3.org/2000/svg}g")
                if g.get("id", "").startswith("LineCollection")]
        self.assertEqual(len(bars), 2 * len(TESTS))

        nets = file_nets(self.output)
        with open(export) as file:
            compared = {entry["test"]: entry for entry in json.load(file)["comparisons"]}
        rows = table_rows(result.stdout)
        self.assertEqual(len(rows), 2 + len(TESTS))
        self.assertTrue(fixtures.summary_lines(result.stdout)[0].startswith("B: "))
        for row, test in zip(rows[2:], TESTS):
            with self.subTest(test):
                self.assertEqual(row[0], test)
                self.assertLessEqual(abs(float(row[2].split()[0]) - nets[test]), 0.006)
                # How sure the verdict is depends on the machine's load; the ratio does not.
                if compared[test]["mode"] == "ratio":
                    self.assertTrue(row[4].startswith("1.30 ["), row)
                    self.assertEqual(row[5], {"slower": "1.30 times slower"}.get(
                        compared[test]["verdict"], compared[test]["verdict"]))

    def test_label_without_context(self):
        bare = dict(self.output)
        bare["context"] = dict(fixtures.RULES)
        path = fixtures.write(self.directory, "bare-run.json", bare)
        result = chart(path, "-o", os.path.join(self.directory, "bare.svg"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("A: bare-run.json", result.stdout)


if __name__ == "__main__":
    unittest.main()
