#!/usr/bin/env python3
"""benchmk-chart on hostile files and outputs: one line and status 1, or handled.

Host names that are not UTF-8, hold a lone surrogate, or hold HTML, Markdown,
mathematical notation or control characters are shown as text, escaped, in a
valid SVG and a table whose cells stay cells. A file that is not a run, is
nested 100,000 deep, is 200 MB, or exhausts memory; a closed or full standard
output; a chart that cannot be written whole; a Python without matplotlib:
each ends with one line on standard error and status 1, with no traceback,
and leaves the chart as it was (absent, or its old content). Exits 77
(skipped) when the chart's Python has no matplotlib.

usage: benchmk_chart_hostile_test.py CHART_SCRIPT
"""
import json
import os
import resource
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import chart_fixtures as fixtures
from chart_fixtures import chart, table_rows

SKIPPED = 77
OLD_CHART = b"<svg>the chart of before</svg>"
check = fixtures.Checks()


def limited(address_space=None, file_size=None, close_output=False):
    """What the child does before it starts: its limits, a closed standard output."""
    def before():
        if address_space is not None:
            resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))
        if close_output:
            os.close(1)
    return before


def one_line(result, name, words):
    """Status 1, a single line on standard error naming words, nothing on standard output."""
    check(result.returncode == 1, f"{name}: status {result.returncode}: {result.stderr[-300:]!r}")
    check(result.stderr.startswith("benchmk-chart: ") and result.stderr.count("\n") == 1
          and "Traceback" not in result.stderr, f"{name}: {result.stderr[-300:]!r}")
    check(all(word in result.stderr for word in words), f"{name}: {result.stderr!r} lacks {words}")
    check(not result.stdout, f"{name}: wrote {result.stdout[:100]!r}")


def chart_unchanged(svg, name):
    with open(svg, "rb") as file:
        check(file.read() == OLD_CHART, f"{name}: the chart of before was changed")
    leftovers = [entry for entry in os.listdir(os.path.dirname(svg)) if entry.endswith(".part")]
    check(not leftovers, f"{name}: left {leftovers} behind")


def check_host_names(directory):
    """Text from the files is shown as it is, escaped for each output."""
    hostile = "<script>alert(1)</script> | *x* $a^2$ &amp; `q` [l](u) \\"
    cases = [  # name, host name as JSON text, as shown
        ("not UTF-8", b'"m\xe4chine"', "m\ufffdchine"),
        ("lone surrogate", b'"m\\udce4chine"', "m\ufffdchine"),
        ("control characters", b'"m\\u0001a\\u001bb\\u0000c"', "m\ufffda\ufffdb\ufffdc"),
        ("markup", json.dumps(hostile).encode(), hostile),
    ]
    for name, host, shown in cases:
        text = json.dumps(fixtures.run(context={"host_name": "HOST"})).encode()
        path = os.path.join(directory, "host.json")
        with open(path, "wb") as file:
            file.write(text.replace(b'"HOST"', host))
        svg = os.path.join(directory, "host.svg")
        result = chart(SCRIPT, path, path, "-o", svg)
        if not check(result.returncode == 0 and result.stderr == "",
                     f"host name {name}: {result.returncode} {result.stderr[-300:]!r}"):
            continue
        rows = table_rows(result.stdout)
        check(all(len(row) == len(rows[0]) for row in rows), f"host name {name}: cells {rows[0]}")
        check(all(part in result.stdout for part in ("\\<script\\>", "\\|", "\\*x\\*"))
              if name == "markup" else shown in rows[0][2], f"host name {name}: {rows[0]}")
        try:
            texts = "".join(ElementTree.parse(svg).getroot().itertext())
        except ElementTree.ParseError as error:
            check(False, f"host name {name}: the SVG is not XML ({error})")
            continue
        check(shown in texts, f"host name {name}: the SVG does not show {shown!r}")


def check_not_runs(directory):
    """Files that are not benchmk-ns runs, each refused in its own line."""
    good = fixtures.net_result("Test07", (2.0, 1.9, 2.1))
    cases = {  # file name: content, words of the line
        "text.json": ("Test01 0,00\n", ["not JSON"]),
        "empty.json": ("", ["not JSON"]),
        "list.json": ("[1, 2]", ["no list of benchmarks"]),
        "other.json": (json.dumps({"benchmarks": [{"name": "BM_Other", "real_time": 1}]}),
                       ["no net benchmark"]),
        "no-time.json": (json.dumps({"benchmarks": [{"name": "Test01/net/manual_time"}]}),
                         ["predates"]),
        "nan.json": (json.dumps({"benchmarks": [dict(good, net_ns=float("nan"))]}),
                     ["net_ns is not a finite number"]),
        "string.json": (json.dumps({"benchmarks": [dict(good, net_low_ns="1.9")]}),
                        ["net_low_ns is not a number"]),
        "outside.json": (json.dumps({"benchmarks": [dict(good, net_high_ns=1.95)]}),
                         ["interval does not hold"]),
        "deep.json": ("[" * 100000 + "]" * 100000, ["nested too deep"]),
    }
    svg = os.path.join(directory, "chart.svg")
    for name, (text, words) in cases.items():
        path = os.path.join(directory, name)
        with open(path, "w") as file:
            file.write(text)
        with open(svg, "wb") as file:
            file.write(OLD_CHART)
        result = chart(SCRIPT, fixtures.write(directory, "good.json", fixtures.run()), path,
                       "-o", svg, "--html", os.path.join(directory, "page.html"))
        one_line(result, name, [f": {path}: not a benchmk-ns JSON run: "] + words)
        chart_unchanged(svg, name)
        check(not os.path.exists(os.path.join(directory, "page.html")), f"{name}: wrote a page")
    result = chart(SCRIPT, os.path.join(directory, "missing.json"), "-o", svg)
    one_line(result, "a missing file", ["missing.json", "No such file"])


def check_memory(directory):
    """A 200 MB file is refused unread; a small file that exhausts memory gets its line."""
    svg = os.path.join(directory, "chart.svg")
    huge = os.path.join(directory, "huge.json")
    with open(huge, "wb") as file:
        file.truncate(200 * 1024 * 1024)  # a sparse file: no disk, all zeros
    hungry = os.path.join(directory, "hungry.json")
    with open(hungry, "w") as file:
        file.write("[" + "{}," * 6_000_000 + "{}]")  # 18 MB of JSON, gigabytes of objects
    for name, path, words in (("200 MB", huge, ["huge.json: not a benchmk-ns JSON run: larger "
                                                "than 64 MB"]),
                              ("many objects", hungry, ["hungry.json: not a benchmk-ns JSON run: "
                                                        "not enough memory to read it"])):
        with open(svg, "wb") as file:
            file.write(OLD_CHART)
        result = chart(SCRIPT, path, "-o", svg, preexec_fn=limited(address_space=400 << 20))
        one_line(result, name, words)
        chart_unchanged(svg, name)


def check_outputs(directory):
    """Standard output closed or full, a chart that cannot be written whole: nothing half done."""
    run = fixtures.write(directory, "run.json", fixtures.run())
    svg = os.path.join(directory, "chart.svg")
    page = os.path.join(directory, "page.html")
    cases = [  # name, how the child starts, its standard output, words
        ("standard output closed", limited(close_output=True), None, ["standard output is closed"]),
        ("standard output full", None, "/dev/full", ["standard output", "No space left"]),
        ("chart beyond the file size limit", limited(file_size=4096), subprocess.PIPE,
         ["chart.svg", "too large"]),
    ]
    for name, before, output, words in cases:
        with open(svg, "wb") as file:
            file.write(OLD_CHART)
        stream = open(output, "w") if isinstance(output, str) else output
        result = subprocess.run([SCRIPT, run, "-o", svg, "--html", page], stdout=stream,
                                stderr=subprocess.PIPE, text=True, timeout=120, preexec_fn=before)
        if isinstance(output, str):
            stream.close()
        result.stdout = result.stdout or ""
        if name == "chart beyond the file size limit":
            result.stdout = ""  # the table comes first, and was written
        one_line(result, name, words)
        chart_unchanged(svg, name)
        check(not os.path.exists(page), f"{name}: wrote the page")
    result = chart(SCRIPT, run, "-o", os.path.join(directory, "no", "such", "chart.svg"))
    one_line(result, "a missing folder", ["chart.svg", "No such file"])
    result = chart(SCRIPT, run, "-o", os.path.join(directory, "chart.PNG"))
    with open(os.path.join(directory, "chart.PNG"), "rb") as file:
        check(result.returncode == 0 and file.read(8) == b"\x89PNG\r\n\x1a\n",
              "chart.PNG is no PNG")


def check_no_matplotlib(directory):
    """A Python without matplotlib is named, with the package that brings it."""
    python = os.path.join(directory, "python-without-matplotlib")
    os.symlink(fixtures.chart_python(SCRIPT), python)
    run = fixtures.write(directory, "run.json", fixtures.run())
    # -S: without its site packages, where Debian's matplotlib lies.
    result = subprocess.run([python, "-S", SCRIPT, run, "-o", os.path.join(directory, "x.svg")],
                            capture_output=True, text=True, timeout=60)
    one_line(result, "no matplotlib", [python, "python3-matplotlib"])
    check(not os.path.exists(os.path.join(directory, "x.svg")), "no matplotlib: wrote a chart")


def main():
    global SCRIPT
    SCRIPT = sys.argv[1]
    if reason := fixtures.without_matplotlib(SCRIPT):
        print(reason)
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        check_host_names(directory)
        check_not_runs(directory)
        check_memory(directory)
        check_outputs(directory)
        check_no_matplotlib(directory)
    return check.end()


if __name__ == "__main__":
    sys.exit(main())
