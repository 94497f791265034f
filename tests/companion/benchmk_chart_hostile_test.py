"""benchmk-chart on hostile files, values and outputs: one line and its status, or handled.

Text from the files is shown as it is, escaped for each output. A file that
is not a run, a figure no run can have, a value that cannot be echoed as it
is, an output that cannot be written whole or that is an input: each ends
with one line on standard error and its status, with no traceback, and
leaves every output as it was (absent, or its old content).
"""
import json
import os
import re
import resource
import stat
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

import chart_fixtures as fixtures
from chart_fixtures import chart, table_rows

OLD_CHART = b"<svg>the chart of before</svg>"


def limited(address_space=None, file_size=None, close_output=False, umask=None):
    """What the child does before it starts: its limits, a closed standard output."""
    def before():
        if address_space is not None:
            resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
        if close_output:
            os.close(1)
        if umask is not None:
            os.umask(umask)
    return before


class Hostile(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.addCleanup(self.temporary.cleanup)
        self.directory = self.temporary.name
        self.svg = os.path.join(self.directory, "chart.svg")

    def path(self, name):
        return os.path.join(self.directory, name)

    def write_run(self, name, output=None):
        return fixtures.write(self.directory, name, fixtures.run() if output is None else output)

    def old_chart(self):
        with open(self.svg, "wb") as file:
            file.write(OLD_CHART)

    def assert_one_line(self, result, words, status=1, output_too=False):
        """The status, a single line on standard error naming words, nothing on standard
        output (unless the table came first)."""
        self.assertEqual(result.returncode, status, result.stderr[-300:])
        self.assertTrue(result.stderr.startswith("benchmk-chart: "), result.stderr[-300:])
        self.assertEqual(result.stderr.count("\n"), 1, result.stderr[-600:])
        self.assertNotIn("Traceback", result.stderr)
        self.assertNotIn("\x1b", result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)
        if not output_too:
            self.assertEqual(result.stdout, "")

    def assert_unchanged(self):
        with open(self.svg, "rb") as file:
            self.assertEqual(file.read(), OLD_CHART, "the chart of before was changed")
        leftovers = [entry for entry in os.listdir(self.directory) if entry.endswith(".part")]
        self.assertEqual(leftovers, [])


@fixtures.needs_matplotlib
class Texts(Hostile):
    def test_host_names_shown_as_they_are(self):
        markup = "<script>alert(1)</script> | *x* $a^2$ &amp; `q` [l](u) \\"
        cases = [  # name, host name as JSON text, as shown in the SVG
            ("not UTF-8", b'"m\xe4chine"', "m\ufffdchine"),
            ("lone surrogate", b'"m\\udce4chine"', "m\ufffdchine"),
            ("C0 controls", b'"m\\u0001a\\u001bb\\u0000c"', "m\ufffda\ufffdb\ufffdc"),
            ("C1 controls", b'"m\\u009b2Ja\\u0085b"', "m\ufffd2Ja\ufffdb"),
            ("a backslash", b'"a\\\\b"', "a\\b"),
            ("markup", json.dumps(markup).encode(), markup),
        ]
        for name, host, shown in cases:
            with self.subTest(name):
                text = json.dumps(fixtures.run(context={"host_name": "HOST"})).encode()
                path = self.path("host.json")
                with open(path, "wb") as file:
                    file.write(text.replace(b'"HOST"', host))
                result = chart(path, fixtures.write(self.directory, "b.json", fixtures.run()),
                               "-o", self.svg)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                rows = table_rows(result.stdout)
                self.assertTrue(all(len(row) == len(rows[0]) for row in rows), rows[0])
                if name == "markup":
                    for part in ("\\<script\\>", "\\|", "\\*x\\*", "\\$a^2\\$"):
                        self.assertIn(part, rows[0][2])
                else:
                    self.assertIn(shown.replace("\\", "\\\\"), rows[0][2])
                self.assertNotRegex(result.stdout, "[\x00-\x08\x0b-\x1f\x7f-\x9f]")
                texts = "".join(ElementTree.parse(self.svg).getroot().itertext())
                self.assertIn(f"A: {shown}", texts)

    def test_readable_at_900_pixels(self):
        """Shown 900 pixels wide, no text of the chart is smaller than 9 pixels: its
        tick labels, legend and notes included; the PNG is that wide."""
        runs = [self.write_run("a.json"), self.write_run("b.json", fixtures.scaled(
            fixtures.run(), 1.2))]
        result = chart(*runs, "-o", self.svg)
        self.assertEqual(result.returncode, 0, result.stderr)
        root = ElementTree.parse(self.svg).getroot()
        width = float(root.get("viewBox").split()[2])
        sizes = [float(match) for match in re.findall(r"font: (?:\d+ )?([\d.]+)px",
                                                      open(self.svg).read())]
        self.assertGreater(len(sizes), 100)
        self.assertGreaterEqual(min(sizes) * 900 / width, 9)
        png = self.path("c.png")
        self.assertEqual(chart(*runs, "-o", png).returncode, 0)
        with open(png, "rb") as file:
            self.assertEqual(int.from_bytes(file.read(24)[16:20], "big"), 900)

    def test_help_says_95_percent(self):
        result = chart("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("95 %", result.stdout)
        self.assertNotIn("%%", result.stdout)


@fixtures.needs_matplotlib
class NotRuns(Hostile):
    def test_each_refused_in_its_own_line(self):
        good = fixtures.net_result("Test07", (2.0, 1.9, 2.1))
        context = fixtures.CONTEXT

        def run_of(result):
            return json.dumps({"context": context, "benchmarks": [result]})

        digits = "9" * 4000
        cases = {  # file name: content, words of the line
            "text.json": ("Test01 0,00\n", ["not JSON"]),
            "list.json": ("[1, 2]", ["no list of benchmarks"]),
            "other.json": (json.dumps({"context": context, "benchmarks": [
                {"name": "BM_Other", "real_time": 1}]}), ["no net benchmark"]),
            "no-rules.json": (json.dumps({"benchmarks": [good]}), ["older benchmk-ns"]),
            "no-time.json": (run_of({"name": "Test01/net/manual_time"}), ["predates"]),
            "nan.json": (run_of(dict(good, net_ns=float("nan"))), ["net_ns is not a finite"]),
            "string.json": (run_of(dict(good, net_low_ns="1.9")), ["net_low_ns is not a number"]),
            "outside.json": (run_of(dict(good, net_high_ns=1.95)), ["interval does not hold"]),
            "deep.json": ("[" * 100000 + "]" * 100000, ["nested too deep"]),
            "digits-net.json": (run_of(good).replace('"net_ns": 2.0', f'"net_ns": {digits}'),
                                ["net_ns is not a finite"]),
            "digits-samples.json": (run_of(good).replace('"samples": 41', f'"samples": {digits}'),
                                    ["samples is not a finite"]),
            "huge-nets.json": (run_of(dict(good, net_ns=1.7e308, net_low_ns=1.6e308,
                                           net_high_ns=1.79e308)), ["net_ns is not a finite"]),
            "wide.json": (run_of(dict(good, net_ns=1.0, net_low_ns=1e-300, net_high_ns=1e300)),
                          ["net_high_ns is not a finite"]),
            "long-digits.json": (run_of(good).replace('"net_ns": 2.0', '"net_ns": ' + "7" * 100000),
                                 ["net_ns is not a finite"]),
        }
        for name, (text, words) in cases.items():
            with self.subTest(name):
                path = self.path(name)
                with open(path, "w") as file:
                    file.write(text)
                self.old_chart()
                page = self.path("page.html")
                result = chart(self.write_run("good.json"), path, "-o", self.svg, "--html", page)
                self.assert_one_line(result, [f": {path}: not a benchmk-ns JSON run: "] + words)
                self.assertLess(len(result.stderr), 400)
                self.assert_unchanged()
                self.assertFalse(os.path.exists(page))

    def test_a_missing_first_run(self):
        result = chart(self.path("missing.json"), self.write_run("b.json"), "-o", self.svg)
        self.assert_one_line(result, ["missing.json", "No such file", "compared with"])
        self.assertFalse(os.path.exists(self.svg))

    def test_figures_near_the_limits_are_drawn(self):
        """Figures that no real run has but that are finite: charted, never a traceback."""
        nets = [(1e15, 0.9e15, 1.1e15), (1e-300, 0.0, 2e-300), (1.0, 1e-300, 1e17)]
        for net in nets:
            with self.subTest(net=net):
                first = self.write_run("first.json", fixtures.run({"Test07": net}))
                other = self.write_run("other.json", fixtures.run({"Test07": (2.0, 1.9, 2.1)}))
                for order in ((first, other), (other, first)):
                    png = self.path("c.png")
                    result = chart(*order, "-o", png, "--html", self.path("p.html"))
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                    self.assertIn("Test07", result.stdout)


@fixtures.needs_matplotlib
class Values(Hostile):
    def test_a_refused_value_is_echoed_escaped_and_short(self):
        run = self.write_run("run.json")
        cases = [  # value of --fail-above, what the line shows of it, what it must not
            ("1\n2", "1\\n2", "1\n2"),
            ("\x1b[31mred", "\\x1b[31mred", "\x1b"),
            ("\u009b2J", "\\x9b2J", "\u009b"),
            ("9" * 100000, "... (100000 characters)", "9" * 100),
        ]
        for value, shown, hidden in cases:
            with self.subTest(shown=shown):
                result = chart(run, "--fail-above", value, "-o", self.svg)
                self.assertEqual(result.returncode, 2)
                last = result.stderr.splitlines()[-1]
                self.assertIn("--fail-above", last)
                self.assertIn(shown, last)
                self.assertNotIn(hidden, result.stderr)
                self.assertLess(len(last), 200)
                self.assertFalse(os.path.exists(self.svg))

    def test_wrong_ratios(self):
        run = self.write_run("run.json")
        for wrong in ("0", "-1", "abc", "inf", "nan"):
            with self.subTest(wrong):
                result = chart(run, "--fail-above", wrong, "-o", self.svg)
                self.assertEqual(result.returncode, 2)


@fixtures.needs_matplotlib
class Memory(Hostile):
    def test_large_files(self):
        huge = self.path("huge.json")
        with open(huge, "wb") as file:
            file.truncate(200 * 1024 * 1024)  # a sparse file: no disk, all zeros
        hungry = self.path("hungry.json")
        with open(hungry, "w") as file:
            file.write("[" + "{}," * 6_000_000 + "{}]")  # 18 MB of JSON, gigabytes of objects
        cases = [("200 MB", huge, ["huge.json: not a benchmk-ns JSON run: larger than 128 MB"]),
                 ("many objects", hungry, ["hungry.json: not a benchmk-ns JSON run: not enough "
                                           "memory to read it"])]
        for name, path, words in cases:
            with self.subTest(name):
                self.old_chart()
                result = chart(path, "-o", self.svg, preexec_fn=limited(address_space=400 << 20))
                self.assert_one_line(result, words)
                self.assert_unchanged()

    def test_100000_repetitions(self):
        """The chart's work grows as n log n: 100,000 repetitions of a test are read and
        charted well within the time (a bound a quadratic rank never meets)."""
        nets = [(2.0 + index / 10000, 1.9 + index / 10000, 2.1 + index / 10000)
                for index in range(100000)]
        path = self.write_run("many.json", fixtures.repeated("Test07", nets))
        result = chart(path, path, "-o", self.svg)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        row = table_rows(result.stdout)[2]
        self.assertEqual(row[2], "7.00 [6.97, 7.03] unstable")


@fixtures.needs_matplotlib
class Outputs(Hostile):
    def test_nothing_half_done(self):
        """Standard output closed or full, a file that cannot be written whole: no output
        changed, none left behind."""
        run = self.write_run("run.json")
        page = self.path("page.html")
        cases = [  # name, how the child starts, standard output, the page, words
            ("standard output closed", limited(close_output=True), None, page,
             ["standard output is closed"]),
            ("standard output full", None, "/dev/full", page, ["standard output",
                                                              "No space left"]),
            ("beyond the file size limit", limited(file_size=4096), subprocess.PIPE, page,
             ["file too large"]),
            ("the page on a full device", None, subprocess.PIPE, "/dev/full",
             ["/dev/full", "No space left"]),
        ]
        for name, before, output, page_path, words in cases:
            with self.subTest(name):
                self.old_chart()
                stream = open(output, "w") if isinstance(output, str) else output
                result = subprocess.run([fixtures.SCRIPT, run, "-o", self.svg, "--html",
                                         page_path], stdout=stream, stderr=subprocess.PIPE,
                                        text=True, timeout=300, preexec_fn=before)
                if isinstance(output, str):
                    stream.close()
                result.stdout = ""  # what reached it is the table, or nothing
                self.assert_one_line(result, words)
                self.assert_unchanged()
                self.assertFalse(os.path.exists(page))

    def test_a_missing_folder(self):
        result = chart(self.write_run("run.json"), "-o", self.path("no/such/chart.svg"))
        self.assert_one_line(result, ["chart.svg", "No such file"])

    def test_kinds_by_suffix(self):
        run = self.write_run("run.json")
        cases = [("chart.PNG", b"\x89PNG\r\n\x1a\n"), ("chart.pdf", b"%PDF-"),
                 ("chart.Svg", b"<?xml")]
        for name, magic in cases:
            with self.subTest(name):
                result = chart(run, "-o", self.path(name))
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(self.path(name), "rb") as file:
                    self.assertEqual(file.read(len(magic)), magic)
        for name in ("chart.jpg", "chart", "chart.svg.gz"):
            with self.subTest(name):
                result = chart(run, "-o", self.path(name))
                self.assert_one_line(result, [name, ".svg, .png or .pdf"], status=2)
                self.assertFalse(os.path.exists(self.path(name)))

    def test_an_output_that_is_an_input(self):
        run = self.write_run("run.json")
        with open(run, "rb") as file:
            content = file.read()
        os.symlink(run, self.path("link.svg"))
        os.link(run, self.path("hard.json"))
        cases = [  # the options; the words of the line
            (["-o", run + ".svg", "--html", run], ["--html", "input"]),
            (["-o", self.path("link.svg")], ["-o", "input"]),
            (["--export-json", self.path("hard.json")], ["--export-json", "input"]),
            (["--export-csv", os.path.join(self.directory, ".", "run.json")],
             ["--export-csv", "input"]),
            (["-o", self.svg, "--html", self.svg], ["-o and --html name one file"]),
        ]
        for options, words in cases:
            with self.subTest(options=options):
                result = chart(run, *options)
                self.assert_one_line(result, words, status=2)
                with open(run, "rb") as file:
                    self.assertEqual(file.read(), content)
                self.assertFalse(os.path.exists(run + ".svg"))

    def test_written_files_take_the_umask(self):
        run = self.write_run("run.json")
        for mask in (0o022, 0o002, 0o077):
            with self.subTest(umask=oct(mask)):
                names = [self.path(f"{mask:o}.{kind}") for kind in ("svg", "html", "json", "csv")]
                result = chart(run, "-o", names[0], "--html", names[1], "--export-json",
                               names[2], "--export-csv", names[3],
                               preexec_fn=limited(umask=mask))
                self.assertEqual(result.returncode, 0, result.stderr)
                for name in names:
                    self.assertEqual(stat.S_IMODE(os.stat(name).st_mode), 0o666 & ~mask, name)

    def test_no_matplotlib(self):
        """A Python without matplotlib is named, with the package that brings it; the
        exports and the table need none."""
        python = self.path("python-without-matplotlib")
        os.symlink(fixtures.chart_python(), python)
        run = self.write_run("run.json")
        # -S: without its site packages, where Debian's matplotlib lies.
        result = subprocess.run([python, "-S", fixtures.SCRIPT, run, "-o", self.path("x.svg")],
                                capture_output=True, text=True, timeout=120)
        self.assert_one_line(result, [python, "python3-matplotlib"])
        self.assertFalse(os.path.exists(self.path("x.svg")))
        result = subprocess.run([python, "-S", fixtures.SCRIPT, run, "--export-csv",
                                 self.path("x.csv")], capture_output=True, text=True, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(os.path.exists(self.path("x.csv")))

    def test_300_runs_as_png(self):
        paths = [self.write_run(f"r{index:03d}.json", fixtures.run(context={
            "host_name": f"host{index:03d}"})) for index in range(300)]
        result = chart(*paths, "-o", self.path("c.png"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        with open(self.path("c.png"), "rb") as file:
            head = file.read(24)
        width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        self.assertEqual(width, 900)
        self.assertLess(height, 1 << 15)


@fixtures.needs_matplotlib
class Fleet(Hostile):
    """A host that never ran leaves a missing or empty file: named, left out, the rest
    written, status 4; the gate does not pass it."""

    def test_missing_and_empty_hosts_left_out(self):
        first = self.write_run("reference.json")
        other = self.write_run("other.json", fixtures.scaled(fixtures.run(), 1.3))
        empty = self.path("empty.json")
        open(empty, "w").close()
        missing = self.path("missing.json")
        cases = [  # extra options, status
            ([], 4), (["--fail-above", "2"], 3)]
        for extra, status in cases:
            with self.subTest(extra=extra):
                page = self.path("fleet.html")
                result = chart(first, empty, other, missing, "-o", self.svg, "--html", page,
                               *extra)
                self.assertEqual(result.returncode, status, result.stderr)
                lines = result.stderr.splitlines()
                self.assertIn(f"benchmk-chart: {empty}: empty, left out of the report", lines)
                self.assertIn(f"benchmk-chart: {missing}: No such file or directory, left out "
                              "of the report", lines)
                self.assertEqual(len(table_rows(result.stdout)[0]), 2 + 2 + 2)
                self.assertEqual(fixtures.summary_lines(result.stdout)[0][:3], "B: ")
                with open(page) as file:
                    self.assertIn("empty.json was missing or empty", file.read())
                self.assertGreater(os.path.getsize(self.svg), 1000)


if __name__ == "__main__":
    unittest.main()
