#!/usr/bin/env python3
"""benchmk-chart on a real run of benchmk-ns: its table and its chart.

One run of benchmk-ns's nets (with six repetitions where its benchmk-ns gives
no intervals), compared with a copy of itself made 30 % slower by another
compiler: the table gives each test's net and interval as the file has them,
and the ratio 1.30 with the verdict "slower" where both nets are resolved;
the SVG names every test with its title, both runs by host, compiler and
flags, says "ns per iteration, lower is faster", draws an error bar for each
run of each test, and marks the tests below resolution; a run without a
context is named by its file. Exits 77 (skipped) when the chart's Python has
no matplotlib.

usage: benchmk_chart_test.py CHART_SCRIPT BENCHMK_NS
"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

import chart_fixtures as fixtures
from chart_fixtures import TESTS, chart, table_rows

SKIPPED = 77
QUICK = "--benchmark_min_time=0.01"
check = fixtures.Checks()


def measure(program, path):
    """A run of the nets; six repetitions where the program gives no intervals."""
    for extra in ([], [QUICK, "--benchmark_repetitions=6"]):
        result = subprocess.run([program, "--benchmark_filter=/net", f"--benchmark_out={path}",
                                 *extra], capture_output=True, text=True, timeout=240)
        if result.returncode != 0:
            raise SystemExit(f"benchmk-ns ended with {result.returncode}: {result.stderr}")
        with open(path) as file:
            output = json.load(file)
        if any("net_low_ns" in b for b in output["benchmarks"]):
            break
    return output


def file_nets(output):
    """Each test's net as the chart should give it: the one result's, else the median."""
    nets = {}
    for b in output["benchmarks"]:
        test, _, rest = b.get("run_name", b["name"]).partition("/")
        if rest.startswith("net") and b.get("run_type") != "aggregate":
            nets.setdefault(test, []).append(b.get("net_ns", b["real_time"]))
    return {test: sorted(values)[len(values) // 2] if len(values) % 2 else
            sum(sorted(values)[len(values) // 2 - 1:len(values) // 2 + 1]) / 2
            for test, values in nets.items()}


def check_chart_and_table(script, output, directory):
    first = fixtures.write(directory, "real.json", output)
    slower = fixtures.scaled(output, 1.3)
    slower["context"]["compiler"] = "Clang 99.0.0"
    second = fixtures.write(directory, "slower.json", slower)
    svg = os.path.join(directory, "runs.svg")
    result = chart(script, first, second, "-o", svg)
    if not check(result.returncode == 0, f"the chart ended with {result.returncode}: "
                                         f"{result.stderr}"):
        return
    root = ElementTree.parse(svg).getroot()
    texts = "".join(root.itertext())
    titles = {b.get("run_name", b["name"]).split("/")[0]: b["label"]
              for b in output["benchmarks"] if "label" in b}
    for test in TESTS:
        check(f"{test[4:]}  {titles.get(test, '')}".strip() in texts,
              f"the SVG does not name {test} {titles.get(test, '')!r}")
    context = output["context"]
    for letter, compiler in (("A", context["compiler"]), ("B", "Clang 99.0.0")):
        label = f"{letter}: {context['host_name']}, {compiler}, {context['build_flags']}"
        check(label in texts, f"the SVG does not name run {label!r}")
    check("ns per iteration, lower is faster" in texts, "the SVG does not say lower is faster")
    # Every run of every test is an error bar: a line with a cap at each end.
    bars = [g for g in root.iter("{http://www.w3.org/2000/svg}g")
            if g.get("id", "").startswith("LineCollection")]
    check(len(bars) == 2 * len(TESTS), f"{len(bars)} error bars for {2 * len(TESTS)} nets")

    nets = file_nets(output)
    own_intervals = any("net_low_ns" in b for b in output["benchmarks"])
    rows = table_rows(result.stdout)
    check(len(rows) == 2 + len(TESTS), f"a table of {len(rows)} rows:\n{result.stdout}")
    check(rows[0][:3] == ["test", "title", f"A: {context['host_name']}, {context['compiler']}, "
                                           f"{context['build_flags']}"
                          + (", LTO" if context.get("lto") == "yes" else "") + " (ns)"],
          f"table header {rows[0]}")
    below = 0
    for row, test in zip(rows[2:], TESTS):
        check(row[0] == test, f"table row {row}")
        check(abs(float(row[2].split()[0]) - nets[test]) <= 0.006, f"{test}: {row[2]} for "
                                                                   f"{nets[test]}")
        if row[5] == "below resolution":
            below += 1
            check(row[4] == "–", f"{test}: a ratio below resolution {row}")
        else:
            # Six repetitions of a benchmk-ns without intervals give wide ones.
            verdicts = ("slower",) if own_intervals else ("slower", "same")
            check(row[4].startswith("1.30 [") and row[5] in verdicts, f"{test}: {row}")
    check((below > 0) == ("below resolution" in texts),
          f"{below} tests below resolution; the SVG {'does not mark' if below else 'marks'} them")


def check_label_without_context(script, output, directory):
    bare = dict(output)
    del bare["context"]
    path = fixtures.write(directory, "bare-run.json", bare)
    result = chart(script, path, "-o", os.path.join(directory, "bare.svg"))
    check(result.returncode == 0 and "A: bare-run.json" in result.stdout,
          f"a run without context: {result.returncode} {result.stdout[:200]!r}")


def main():
    script, program = sys.argv[1], sys.argv[2]
    if reason := fixtures.without_matplotlib(script):
        print(reason)
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        output = measure(program, os.path.join(directory, "run.json"))
        check_chart_and_table(script, output, directory)
        check_label_without_context(script, output, directory)
    return check.end()


if __name__ == "__main__":
    sys.exit(main())
