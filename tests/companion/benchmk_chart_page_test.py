#!/usr/bin/env python3
"""benchmk-chart --html, as a browser shows it: headless Chromium opens the page.

Three runs (one 30 % slower, one a hair faster, one named by a host name full
of markup): the page the browser builds holds every run's context, all
thirteen tests with their titles and verdicts, and the chart as inline SVG
with every test's title; no element comes from a file's text (no script, no
image), and the page loads nothing (its policy forbids it, and the browser
runs without a network profile). The screenshot shows the chart's colours of
all three runs. Exits 77 (skipped) without chromium on PATH or without
matplotlib for the chart's Python.

usage: benchmk_chart_page_test.py CHART_SCRIPT
"""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

import chart_fixtures as fixtures
from chart_fixtures import TESTS, TITLES, chart

SKIPPED = 77
HOSTILE = "<script>document.title='x'</script><img src=x></svg><i>host"
# The chart's colours of runs A, B and C (benchmk_chart.figure.COLOURS).
COLOURS = [(0x1f, 0x5f, 0xa8), (0xd1, 0x49, 0x5b), (0x2e, 0x85, 0x40)]
check = fixtures.Checks()


class Page(html.parser.HTMLParser):
    """The elements and texts of the DOM the browser gave."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.stack, self.rows, self.chart_text = [], [], [], []
        self.row, self.references = None, []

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


def main():
    script = os.path.abspath(sys.argv[1])
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None:
        print("no chromium on PATH (Debian's chromium): the HTML report is not opened")
        return SKIPPED
    if reason := fixtures.without_matplotlib(script):
        print(reason)
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        runs = [fixtures.write(directory, "a.json", fixtures.run()),
                fixtures.write(directory, "b.json", fixtures.scaled(
                    fixtures.run(context={"compiler": "Clang 14.0.6"}), 1.3)),
                fixtures.write(directory, "c.json", fixtures.scaled(
                    fixtures.run(context={"host_name": HOSTILE, "cpus_allowed": "0-3,8"}), 0.99))]
        page = os.path.join(directory, "report.html")
        result = chart(script, *runs, "--html", page, cwd=directory)
        if not check(result.returncode == 0, f"--html: {result.returncode} {result.stderr}"):
            return check.end()
        check(not os.path.exists(os.path.join(directory, "benchmk-chart.svg")),
              "--html alone wrote benchmk-chart.svg")
        url = "file://" + page
        dom = browser(chromium, os.path.join(directory, "profile-dom"), "--dump-dom", url)
        if not check(dom.returncode == 0 and "<table" in dom.stdout,
                     f"chromium --dump-dom: {dom.returncode} {dom.stderr[-500:]}"):
            return check.end()
        shown = Page()
        shown.feed(dom.stdout)
        check(not {"script", "img", "i"} & set(shown.tags),
              f"elements from a file's text: {sorted(set(shown.tags))}")
        check(all(reference.startswith("#") for reference in shown.references),
              f"the page refers outside itself: {set(shown.references)}")
        check("svg" in shown.tags and "text" in shown.tags, "the chart is no inline SVG")
        chart_text = "".join(shown.chart_text)
        for test in TESTS:
            check(TITLES[test] in chart_text, f"the chart does not show {TITLES[test]!r}")
        check("ns per iteration, lower is faster" in chart_text, "the chart does not say faster")

        contexts = {row[0][:1]: row for row in shown.rows if row and row[0][1:3] == ": "}
        for letter, host, compiler in (("A", "vm", "GNU 12.2.0"), ("B", "vm", "Clang 14.0.6"),
                                       ("C", HOSTILE, "GNU 12.2.0")):
            row = contexts.get(letter, [])
            check(row[2:10] == [host, "AMD EPYC", compiler, "Release", "-O3 -DNDEBUG", "yes",
                                fixtures.CONTEXT["date"], "0-3,8" if letter == "C" else "3"],
                  f"run {letter}'s context as shown: {row}")
        results = {row[0]: row for row in shown.rows if row and row[0] in TESTS}
        check(sorted(results) == TESTS, f"the tests shown: {sorted(results)}")
        for test, row in results.items():
            resolved = fixtures.NETS[test][0] >= 1
            expected = (["slower", "same"] if resolved else ["below resolution"] * 2)
            check(row[1] == TITLES[test] and [row[6], row[8]] == expected,
                  f"{test} as shown: {row}")

        screenshot = os.path.join(directory, "report.png")
        shot = browser(chromium, os.path.join(directory, "profile-shot"), "--hide-scrollbars",
                       f"--screenshot={screenshot}", "--window-size=1300,2800", url)
        check(shot.returncode == 0 and os.path.exists(screenshot),
              f"chromium --screenshot: {shot.returncode} {shot.stderr[-500:]}")
        if os.path.exists(screenshot):
            counts = colour_counts(script, screenshot)
            check(len(counts) == 3 and all(count >= 200 for count in counts),
                  f"the screenshot's pixels of runs A, B, C: {counts}")
    return check.end()


if __name__ == "__main__":
    sys.exit(main())
