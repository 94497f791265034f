#!/usr/bin/env python3
"""benchmk-chart: the chart and the table of two benchmk-ns runs, and its errors.

Two short runs of benchmk-ns, one of them with repetitions, give an SVG that
names all thirteen tests and both runs, and a Markdown table whose figures are
each run's net times (the median of the repetitions) with the second run's
ratio to the first; a run without a context is labelled by its file name; a
file that is not a benchmk-ns JSON output ends with one line and status 1 and
writes no chart. Exits 77 (skipped) when the chart's Python has no matplotlib.

usage: benchmk_chart_test.py CHART_SCRIPT BENCHMK_NS
"""
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SKIPPED = 77
TESTS = [f"Test{number:02d}" for number in range(1, 14)]
QUICK = "--benchmark_min_time=0.01"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def chart(script, *arguments):
    return subprocess.run([script, *arguments], capture_output=True, text=True, timeout=120)


def net_medians(path):
    """Each test's net time as the run gives it: the median aggregate, else the one run."""
    with open(path) as file:
        benchmarks = json.load(file)["benchmarks"]
    times = {}
    for b in benchmarks:
        test, _, rest = b["name"].partition("/")
        if not rest.startswith("net/"):
            continue
        if b.get("run_type") == "aggregate":
            if b["aggregate_name"] == "median":
                times[test] = b["real_time"]
        elif b.get("repetitions", 1) == 1:
            times[test] = b["real_time"]
    return times


def table_rows(text):
    return [[cell.strip() for cell in line.strip().strip("|").split("|")]
            for line in text.splitlines() if line.startswith("|")]


def check_two_runs(script, runs, directory):
    svg = os.path.join(directory, "runs.svg")
    result = chart(script, *runs, "-o", svg)
    check(result.returncode == 0, f"the chart ended with {result.returncode}: {result.stderr}")
    if result.returncode != 0:
        return
    texts = "".join(ElementTree.parse(svg).getroot().itertext())
    for test in TESTS:
        check(test in texts, f"the SVG does not name {test}")
    with open(runs[0]) as file:
        context = json.load(file)["context"]
    label = f"{context['host_name']}, {context['compiler']}"
    check(texts.count(label) == 2, f"the SVG does not name both runs as {label!r}")

    rows = table_rows(result.stdout)
    check(len(rows) == 2 + len(TESTS), f"table of {len(rows)} rows:\n{result.stdout}")
    check(rows[0][0] == "test" and rows[0][1].startswith("A: ") and rows[0][3] == "B / A",
          f"table header {rows[0]}")
    first, second = net_medians(runs[0]), net_medians(runs[1])
    for row, test in zip(rows[2:], TESTS):
        check(row[0] == test, f"table row {row}")
        check(abs(float(row[1]) - first[test]) <= 0.006 and abs(float(row[2]) - second[test]) <= 0.006,
              f"{test}: {row[1:3]} for {first[test]}, {second[test]}")
        if first[test] > 0.005:
            check(abs(float(row[3]) - second[test] / first[test]) <= 0.006 + 0.01 * abs(float(row[3])),
                  f"{test}: ratio {row[3]} for {second[test]} / {first[test]}")

    logarithmic = os.path.join(directory, "log.svg")
    result = chart(script, "--log", *runs, "-o", logarithmic)
    check(result.returncode == 0 and os.path.getsize(logarithmic) > 0,
          f"the logarithmic chart ended with {result.returncode}: {result.stderr}")


def check_label_without_context(script, runs, directory):
    with open(runs[0]) as file:
        output = json.load(file)
    del output["context"]
    bare = os.path.join(directory, "bare-run.json")
    with open(bare, "w") as file:
        json.dump(output, file)
    result = chart(script, bare, "-o", os.path.join(directory, "bare.svg"))
    check(result.returncode == 0 and "A: bare-run.json" in result.stdout,
          f"a run without context: {result.returncode} {result.stdout[:200]!r}")


def check_not_a_run(script, directory):
    cases = {
        "text.json": "Test01 0,00\n",
        "empty.json": "",
        "list.json": "[1, 2]",
        "other.json": json.dumps({"context": {}, "benchmarks": [{"name": "BM_Other", "real_time": 1}]}),
        "no-times.json": json.dumps({"benchmarks": [{"name": "Test01/net/iterations:9/manual_time"}]}),
    }
    paths = []
    for name, text in cases.items():
        path = os.path.join(directory, name)
        with open(path, "w") as file:
            file.write(text)
        paths.append(path)
    paths.append(os.path.join(directory, "missing.json"))
    for path in paths:
        svg = os.path.join(directory, "not-written.svg")
        result = chart(script, path, "-o", svg)
        check(result.returncode == 1, f"{os.path.basename(path)} ended with {result.returncode}")
        check(result.stderr.startswith(f"benchmk-chart: {path}: ") and result.stderr.count("\n") == 1,
              f"{os.path.basename(path)}: {result.stderr!r}")
        check(result.stdout == "" and not os.path.exists(svg),
              f"{os.path.basename(path)}: wrote {result.stdout!r}")


def main():
    script, program = sys.argv[1], sys.argv[2]
    with open(script) as file:
        python = file.readline()[2:].strip()
    if subprocess.run([python, "-c", "import matplotlib"], capture_output=True).returncode != 0:
        print(f"{python} has no matplotlib (Debian's python3-matplotlib): the chart is not tested")
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        runs = []
        for name, extra in (("one.json", []), ("repeated.json", ["--benchmark_repetitions=3"])):
            path = os.path.join(directory, name)
            result = subprocess.run([program, QUICK, "--benchmark_filter=/net/",
                                     f"--benchmark_out={path}", *extra],
                                    capture_output=True, text=True, timeout=240)
            if result.returncode != 0:
                print(f"benchmk-ns ended with {result.returncode}: {result.stderr}")
                return 1
            runs.append(path)
        check_two_runs(script, runs, directory)
        check_label_without_context(script, runs, directory)
        check_not_a_run(script, directory)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{'failed' if failures else 'passed'}: {len(failures)} failed checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
