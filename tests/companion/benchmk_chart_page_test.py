"""benchmk-chart --html, as a browser shows it: headless Chromium opens the page.

Three runs (one 30 % slower, one a hair faster, one named by a host name full
of markup, with a test title full of markup): the page the browser builds
holds the summary lines and every run's context, all thirteen tests with
their titles and the same change and verdict texts as the Markdown table,
and the chart as inline SVG with every test's title; no element comes from a
file's text (no script, no image, no bold), and the page loads nothing (its
policy forbids it, and the browser runs without a network profile). The
screenshot shows the chart's colours of all three runs. Skipped without
chromium on PATH or without matplotlib for the chart's Python.
"""
import html.parser
import os
import shutil
import subprocess
import tempfile
import unittest

import chart_fixtures as fixtures
from chart_fixtures import TESTS, TITLES, chart, table_rows

HOSTILE = "<script>document.title='x'</script><img src=x></svg><i>host"
HOSTILE_TITLE = "<b>Potenzierung</b><script>alert(1)</script> & <!-- x -->"
# The chart's colours of runs A, B and C (benchmk_chart.figure.COLOURS).
COLOURS = [(0x1f, 0x5f, 0xa8), (0xd1, 0x49, 0x5b), (0x2e, 0x85, 0x40)]
CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")


class Shown(html.parser.HTMLParser):
    """The elements and texts of the DOM the browser gave."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.stack, self.rows, self.chart_text = [], [], [], []
        self.row, self.references, self.summary = None, [], []

    def handle_starttag(self, tag, attributes):
        self.tags.append(tag)
        self.references += [value for name, value in attributes
                            if name in ("src", "href", "xlink:href", "srcset", "action")]
        self.stack.append((tag, dict(attributes)))
        if tag == "tr":
            self.row = []
            self.rows.append(self.row)
        elif tag in ("td", "th") and self.row is not None:
            self.row.append("")

    def handle_endtag(self, tag):
        while self.stack and self.stack.pop()[0] != tag:
            pass

    def handle_data(self, data):
        if self.row is not None and self.row and any(t in ("td", "th") for t, _ in self.stack):
            self.row[-1] += data
        if any(a.get("id") == "chart" for _, a in self.stack):
            self.chart_text.append(data)
        if self.stack and self.stack[-1][1].get("class") == "summary":
            self.summary.append(data)


def browser(chromium, profile, *arguments):
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    return subprocess.run(command + list(arguments), capture_output=True, text=True, timeout=120)


def colour_counts(script, screenshot):
    """How many pixels of the screenshot show each run's colour, counted by the chart's Python."""
    program = ("import sys, numpy, matplotlib.image as image\n"
               "pixels = (image.imread(sys.argv[1])[:, :, :3] * 255).astype(int)\n"
               f"for colour in {COLOURS!r}:\n"
               "    print(int((abs(pixels - colour).max(axis=2) <= 12).sum()))\n")
    result = subprocess.run([fixtures.chart_python(script), "-c", program, screenshot],
                            capture_output=True, text=True, timeout=60)
    return [int(line) for line in result.stdout.split()] if result.returncode == 0 else []


@unittest.skipIf(CHROMIUM is None, "no chromium on PATH (Debian's chromium): the HTML report "
                 "is not opened")
@fixtures.needs_matplotlib
class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temporary = tempfile.TemporaryDirectory()
        directory = cls.directory = cls.temporary.name
        first = fixtures.run()
        first["benchmarks"][11]["label"] = HOSTILE_TITLE
        runs = [fixtures.write(directory, "a.json", first),
                fixtures.write(directory, "b.json", fixtures.scaled(
                    fixtures.run(context={"compiler": "Clang 14.0.6"}), 1.3)),
                fixtures.write(directory, "c.json", fixtures.scaled(
                    fixtures.run(context={"host_name": HOSTILE, "cpus_allowed": "0-3,8"}), 0.99))]
        cls.page = os.path.join(directory, "report.html")
        cls.result = chart(*runs, "--html", cls.page, cwd=directory)
        dom = browser(CHROMIUM, os.path.join(directory, "profile-dom"), "--dump-dom",
                      "file://" + cls.page) if cls.result.returncode == 0 else None
        cls.dom = dom
        cls.shown = Shown()
        if dom is not None and dom.returncode == 0:
            cls.shown.feed(dom.stdout)

    @classmethod
    def tearDownClass(cls):
        cls.temporary.cleanup()

    def setUp(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertTrue(self.dom.returncode == 0 and "<table" in self.dom.stdout,
                        f"chromium --dump-dom: {self.dom.returncode} {self.dom.stderr[-500:]}")

    def test_html_alone_writes_no_chart(self):
        self.assertFalse(os.path.exists(os.path.join(self.directory, "benchmk-chart.svg")))

    def test_nothing_from_the_files_is_markup(self):
        self.assertFalse({"script", "img", "i", "b"} & set(self.shown.tags),
                         sorted(set(self.shown.tags)))
        self.assertTrue(all(reference.startswith("#") for reference in self.shown.references),
                        set(self.shown.references))
        results = {row[0]: row for row in self.shown.rows if row and row[0] in TESTS}
        self.assertEqual(results["Test12"][1], HOSTILE_TITLE)

    def test_the_chart_is_inline(self):
        self.assertIn("svg", self.shown.tags)
        chart_text = "".join(self.shown.chart_text)
        for test in TESTS:
            if test != "Test12":
                self.assertIn(TITLES[test], chart_text)
        self.assertIn(HOSTILE_TITLE, chart_text)
        self.assertIn("ns per iteration, lower is faster", chart_text)

    def test_contexts(self):
        contexts = {row[0][:1]: row for row in self.shown.rows if row and row[0][1:3] == ": "}
        for letter, host, compiler in (("A", "vm", "GNU 12.2.0"), ("B", "vm", "Clang 14.0.6"),
                                       ("C", HOSTILE, "GNU 12.2.0")):
            self.assertEqual(contexts.get(letter, [])[2:10],
                             [host, "AMD EPYC", compiler, "Release", "-O3 -DNDEBUG", "yes",
                              fixtures.CONTEXT["date"], "0-3,8" if letter == "C" else "3"])

    def test_the_same_cells_and_summary_as_the_table(self):
        table = table_rows(self.result.stdout)
        results = {row[0]: row for row in self.shown.rows if row and row[0] in TESTS}
        self.assertEqual(sorted(results), TESTS)
        for row in table[2:]:
            self.assertEqual(results[row[0]][2:], row[2:], row[0])
        self.assertEqual("".join(self.shown.summary),
                         "".join(fixtures.summary_lines(self.result.stdout)))
        self.assertTrue(self.shown.summary[0].startswith("B: "))

    def test_the_screenshot_shows_every_run(self):
        screenshot = os.path.join(self.directory, "report.png")
        shot = browser(CHROMIUM, os.path.join(self.directory, "profile-shot"),
                       "--hide-scrollbars", f"--screenshot={screenshot}",
                       "--window-size=1300,2800", "file://" + self.page)
        self.assertTrue(shot.returncode == 0 and os.path.exists(screenshot),
                        f"chromium --screenshot: {shot.returncode} {shot.stderr[-500:]}")
        counts = colour_counts(fixtures.SCRIPT, screenshot)
        self.assertTrue(len(counts) == 3 and all(count >= 200 for count in counts), counts)


if __name__ == "__main__":
    unittest.main()
