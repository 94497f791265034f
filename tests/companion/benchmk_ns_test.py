#!/usr/bin/env python3
"""benchmk-ns: a short run of every benchmark, read back from its JSON output.

The benchmarks are the ones the manual page lists, each with the iteration
count of its test in benchmk's report; the net figure is the difference of the
pair of loops it timed; a filter that matches nothing and an unknown argument
fail; and where Google Benchmark's comparison tool is installed, it compares
two runs benchmark by benchmark.
"""
import json
import os
import subprocess
import sys
import tempfile

# The iteration counts of benchmk's report, test by test (its manual page).
COUNTS = {1: 9_000_000, 2: 9_000_000, 3: 9_000_000, 4: 1_000_000, 5: 5_000_000,
          6: 2_000_000, 7: 400_000, 8: 100_000, 9: 1_000_000, 10: 1_500_000,
          11: 1_000_000, 12: 100_000, 13: 1_000_000}
NO_REFERENCE = {11}
QUICK = "--benchmark_min_time=0.01"
COMPARE_SCRIPT = "/usr/share/benchmark/compare.py"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(program, *arguments):
    return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=240)


def run_json(program, *arguments):
    result = run(program, QUICK, "--benchmark_format=json", *arguments)
    if result.returncode != 0:
        sys.exit(f"benchmk-ns {' '.join(arguments)} ended with {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return json.loads(result.stdout)["benchmarks"]


def name(number, loop):
    # A net benchmark runs a fixed count: one loop of each kind.
    fixed = f"/iterations:{COUNTS[number]}" if loop == "net" else ""
    return f"Test{number:02d}/{loop}{fixed}/manual_time"


def expected_names():
    names = []
    for number in COUNTS:
        loops = ["operation"] + ([] if number in NO_REFERENCE else ["reference"]) + ["net"]
        names += [name(number, loop) for loop in loops]
    return names


def check_whole_run(program):
    benchmarks = run_json(program)
    check([b["name"] for b in benchmarks] == expected_names(),
          f"benchmarks: {[b['name'] for b in benchmarks]}")
    for b in benchmarks:
        label = b["name"]
        number = int(label[4:6])
        count = COUNTS[number]
        check(b["time_unit"] == "ns", f"{label}: time unit {b['time_unit']}")
        check(b["count"] == count, f"{label}: count {b['count']}, expected {count}")
        check(b["iterations"] == b["loops"] * count,
              f"{label}: {b['iterations']} iterations in {b['loops']} loops of {count}")
        if "/net/" in label:
            # One operation loop and one reference loop, as in benchmk's run.
            check(b["loops"] == 1, f"{label}: {b['loops']} loops")
            difference = b["operation_ns"] - b["reference_ns"]
            check(abs(b["real_time"] - difference) <= 1e-9 * max(1.0, abs(difference)) + 1e-9,
                  f"{label}: net {b['real_time']} against {b['operation_ns']} - {b['reference_ns']}")
            check(b["operation_ns"] > 0, f"{label}: operation {b['operation_ns']} ns")
            if number in NO_REFERENCE:
                check(b["reference_ns"] == 0, f"{label}: reference {b['reference_ns']} ns")
            else:
                check(b["reference_ns"] > 0, f"{label}: reference {b['reference_ns']} ns")
        else:
            check(b["loops"] >= 1, f"{label}: {b['loops']} loops")
            check(b["real_time"] > 0, f"{label}: {b['real_time']} ns")


def check_failures(program):
    nothing = run(program, QUICK, "--benchmark_filter=Test99")
    check(nothing.returncode == 1, f"a filter matching nothing ended with {nothing.returncode}")
    unknown = run(program, "--no-such-flag")
    check(unknown.returncode == 1, f"an unknown argument ended with {unknown.returncode}")
    check("--no-such-flag" in unknown.stderr, f"unknown argument not named: {unknown.stderr!r}")


def comparison_python():
    """A Python that can run the comparison tool (it needs scipy), or None."""
    if not os.path.exists(COMPARE_SCRIPT):
        return None
    for python in ("/usr/bin/python3", sys.executable):
        if os.path.exists(python) and subprocess.run(
                [python, "-c", "import scipy, numpy"], capture_output=True).returncode == 0:
            return python
    return None


def check_comparison(program):
    python = comparison_python()
    if python is None:
        print(f"skipped the comparison: {COMPARE_SCRIPT} or scipy is not installed")
        return
    with tempfile.TemporaryDirectory() as directory:
        outputs = []
        for run_name in ("before", "after"):
            path = os.path.join(directory, f"{run_name}.json")
            result = run(program, QUICK, "--benchmark_filter=Test0[78]/",
                         "--benchmark_repetitions=3", f"--benchmark_out={path}",
                         "--benchmark_out_format=json")
            check(result.returncode == 0, f"the {run_name} run ended with {result.returncode}")
            outputs.append(path)
        comparison = subprocess.run([python, COMPARE_SCRIPT, "--no-color", "benchmarks", *outputs],
                                    capture_output=True, text=True, timeout=120)
        check(comparison.returncode == 0,
              f"the comparison ended with {comparison.returncode}: {comparison.stderr}")
        rows = [line.split() for line in comparison.stdout.splitlines()]
        for number in (7, 8):
            for loop in ("operation", "reference", "net"):
                benchmark = name(number, loop)
                # One row per repetition, its median among the aggregates, and
                # the U test over the repetitions.
                check(sum(1 for row in rows if row and row[0] == benchmark) == 3,
                      f"comparison rows of {benchmark}:\n{comparison.stdout}")
                check(any(row and row[0] == f"{benchmark}_median" for row in rows),
                      f"no median row of {benchmark}:\n{comparison.stdout}")
                check(any(row and row[0] == f"{benchmark}_pvalue" for row in rows),
                      f"no U test row of {benchmark}:\n{comparison.stdout}")


def main():
    program = sys.argv[1]
    check_whole_run(program)
    check_failures(program)
    check_comparison(program)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{'failed' if failures else 'passed'}: {len(failures)} failed checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
