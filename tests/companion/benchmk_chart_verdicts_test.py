#!/usr/bin/env python3
"""benchmk-chart's verdicts and --fail-above, on real runs and runs made to order.

The real runs in runs/ are benchmk-ns outputs of this machine: two pinned runs
of one g++ build with intervals (gcc-a, gcc-b), one of a clang build, and two
runs of a benchmk-ns that gave no intervals yet, with nine repetitions
(older-a, older-b). Two runs of one build are called different on at most one
test of thirteen; a copy made 30 % slower is slower on every test of 1 ns or
more, one made 30 % faster faster; a difference beyond the noise is one
only where the two intervals leave no doubt, each on its own side; no ratio is
ever negative; a first net of
exactly 0 gives "below resolution", whatever the resolution; --fail-above
ends with 3 and names exactly the tests beyond it. Repetitions are combined as
the manual page says, and an older run with too few repetitions is refused.
Exits 77 (skipped) when the chart's Python has no matplotlib.

usage: benchmk_chart_verdicts_test.py CHART_SCRIPT
"""
import json
import os
import sys
import tempfile

import chart_fixtures as fixtures
from chart_fixtures import chart, table_rows, verdicts

SKIPPED = 77
RUNS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs")
SAME_BUILD = [("gcc-a.json", "gcc-b.json"), ("older-a.json", "older-b.json")]
DIFFERENT = {"slower", "faster"}
check = fixtures.Checks()


def real_runs():
    return sorted(os.path.join(RUNS, name) for name in os.listdir(RUNS) if name.endswith(".json"))


def first_nets(path):
    """The first run's nets by test as the table gives them."""
    return {row[0]: float(row[2].split()[0]) for row in table_rows(chart(SCRIPT, path, "-o",
                                                                           os.devnull).stdout)[2:]}


def check_same_build(directory):
    for first, second in SAME_BUILD:
        paths = [os.path.join(RUNS, first), os.path.join(RUNS, second)]
        if not all(os.path.exists(path) for path in paths):
            check(False, f"the fixture {first} or {second} is missing")
            continue
        result = chart(SCRIPT, *paths, "-o", os.path.join(directory, "same.svg"))
        check(result.returncode == 0, f"{first} {second}: {result.returncode} {result.stderr}")
        different = [test for test, (verdict,) in verdicts(result.stdout).items()
                     if verdict in DIFFERENT]
        check(len(different) <= 1, f"{first} and {second}, one build, differ on {different}")


def check_scaled(directory):
    """Each real run against itself, the same, and 30 % slower and faster."""
    for path in real_runs():
        with open(path) as file:
            output = json.load(file)
        name = os.path.basename(path)
        copies = [fixtures.write(directory, f"{factor}-{name}", fixtures.scaled(output, factor))
                  for factor in (1.0, 1.3, 1 / 1.3)]
        result = chart(SCRIPT, path, *copies, "-o", os.path.join(directory, "scaled.svg"))
        check(result.returncode == 0, f"{name} scaled: {result.returncode} {result.stderr}")
        nets = first_nets(path)
        for test, (same, slower, faster) in verdicts(result.stdout).items():
            if not check(test in nets, f"{name} {test}: not in the table of the run alone"):
                continue
            check(same in ("same", "below resolution"), f"{name} {test} against itself: {same}")
            if nets[test] >= 1.0:
                check(slower == "slower", f"{name} {test} ({nets[test]} ns) 30 % slower: {slower}")
                check(faster == "faster", f"{name} {test} ({nets[test]} ns) 30 % faster: {faster}")
            if nets[test] < 0.5:
                check(slower == faster == "below resolution",
                      f"{name} {test} ({nets[test]} ns) scaled: {slower}, {faster}")
        rows = table_rows(result.stdout)
        columns = [i for i, name in enumerate(rows[0]) if name.endswith(" / A")]
        for row in rows[2:]:
            check(not any("-" in row[i] for i in columns), f"{name} {row[0]}: a negative ratio "
                                                            f"in {row}")


def check_negative_and_zero(directory):
    """Nets of 0 and below: no ratio, no failure, whatever the resolution."""
    nets = dict(fixtures.NETS, Test07=(0.0, 0.0, 0.0), Test11=(-0.5, -0.6, -0.4),
                Test12=(9.0, 0.0, 18.0))
    first = fixtures.write(directory, "zero.json", fixtures.run(nets))
    other = fixtures.write(directory, "other.json", fixtures.run())
    for extra in (["--resolution", "0"], ["--resolution", "0", "--noise", "0"], []):
        for order in ((first, other), (other, first)):
            result = chart(SCRIPT, *order, *extra, "-o", os.path.join(directory, "zero.svg"))
            check(result.returncode == 0 and result.stderr == "",
                  f"a net of 0 {extra}: {result.returncode} {result.stderr}")
            if result.returncode != 0:
                continue
            found = verdicts(result.stdout)
            for test in ("Test07", "Test11", "Test12"):
                check(found[test] == ["below resolution"], f"{test} of 0 or below {extra}: "
                                                           f"{found[test]}")
    # With no resolution at all, a net clear of zero still has its ratio.
    result = chart(SCRIPT, other, other, "--resolution", "0", "-o", os.devnull)
    check(verdicts(result.stdout).get("Test04") == ["same"], f"resolution 0: {result.stdout}")


def check_intervals(directory):
    """A 15 % difference: slower when both intervals are narrow, same when the later one
    is wide downwards; a wide interval on the side away from the first does not hide it."""
    first = fixtures.write(directory, "narrow.json", fixtures.run(dict(Test12=(9.0, 8.9, 9.1))))
    cases = [  # the later run's Test12 (estimate, low, high), verdict
        ((10.35, 10.25, 10.45), "slower"), ((10.35, 8.0, 10.45), "same"),
        ((10.35, 10.25, 14.0), "slower"), ((7.8, 7.7, 7.9), "faster"),
        ((7.8, 7.7, 9.5), "same"), ((7.8, 5.0, 7.9), "faster")]
    for net, verdict in cases:
        other = fixtures.write(directory, "later.json", fixtures.run(dict(Test12=net)))
        result = chart(SCRIPT, first, other, "-o", os.devnull)
        found = verdicts(result.stdout).get("Test12")
        check(found == [verdict], f"9.0 [8.9, 9.1] against {net}: {found}, not {verdict}")


def check_fail_above(directory):
    first = fixtures.write(directory, "base.json", fixtures.run())
    slower = fixtures.write(directory, "slower.json", fixtures.scaled(fixtures.run(), 1.3))
    faster = fixtures.write(directory, "faster.json", fixtures.scaled(fixtures.run(), 0.7))
    svg = os.path.join(directory, "gate.svg")
    cases = [  # runs, RATIO, status, tests named
        ((first, slower), "1.2", 3, ["Test07", "Test11", "Test12", "Test13"]),
        ((first, slower), "1.35", 0, []),
        ((first, faster, slower), "1.1", 3, ["Test07", "Test11", "Test12", "Test13"]),
        ((first, faster), "1.01", 0, []),
        ((first, first), "1.0001", 0, []),
    ]
    for runs, ratio, status, named in cases:
        result = chart(SCRIPT, *runs, "--fail-above", ratio, "-o", svg)
        lines = result.stderr.splitlines()
        check(result.returncode == status, f"--fail-above {ratio}: {result.returncode}")
        check([line.split()[1] for line in lines] == named,
              f"--fail-above {ratio}: {result.stderr!r}")
        check(all(line.startswith("benchmk-chart: Test") and "slower beyond" in line
                  for line in lines), f"--fail-above {ratio}: {lines}")
        check(len(table_rows(result.stdout)) == 15 and os.path.getsize(svg) > 0,
              f"--fail-above {ratio}: the table and chart are not complete")
    for wrong in ("0", "-1", "abc", "inf"):
        result = chart(SCRIPT, first, "--fail-above", wrong, "-o", svg)
        check(result.returncode == 2, f"--fail-above {wrong}: {result.returncode}")


def check_repetitions(directory):
    """Repetitions with intervals: the median estimate, the median bounds, widened by their
    spread; aggregates alone: the median's; older runs: six repetitions or a refusal."""
    estimates = [2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 4.0]  # seven: their median's interval is 2.0-4.0
    repeated = {"context": fixtures.CONTEXT, "benchmarks": []}
    for index, estimate in enumerate(estimates):
        repeated["benchmarks"].append(fixtures.net_result(
            "Test07", (estimate, estimate - 0.1, estimate + 0.1), repetition_index=index,
            repetitions=len(estimates), unstable=1 if index == 3 else 0))
    result = chart(SCRIPT, fixtures.write(directory, "repeated.json", repeated), "-o", os.devnull)
    check(table_rows(result.stdout)[2][2:] == ["2.30 [2.00, 4.00] unstable"],
          f"seven repetitions: {result.stdout} {result.stderr}")

    aggregates = {"context": fixtures.CONTEXT, "benchmarks": [
        fixtures.net_result("Test07", (2.0, 1.9, 2.1), run_type="aggregate",
                            aggregate_name=name, name="Test07/net/manual_time_" + name)
        for name in ("mean", "median", "stddev", "cv")]}
    aggregates["benchmarks"][1].update(net_ns=2.2, net_low_ns=2.15, net_high_ns=2.3)
    result = chart(SCRIPT, fixtures.write(directory, "aggregates.json", aggregates), "-o",
                   os.devnull)
    check(table_rows(result.stdout)[2][2:] == ["2.20 [2.15, 2.30]"],
          f"aggregates only: {result.stdout} {result.stderr}")

    for count, accepted in ((5, False), (6, True)):
        older = {"context": fixtures.CONTEXT, "benchmarks": [
            {"name": "Test07/net/iterations:400000/manual_time", "run_type": "iteration",
             "real_time": 2.0 + index / 10, "time_unit": "ns"} for index in range(count)]}
        path = fixtures.write(directory, f"older-{count}.json", older)
        result = chart(SCRIPT, path, "-o", os.path.join(directory, "older.svg"))
        if accepted:
            check(result.returncode == 0 and table_rows(result.stdout)[2][2] == "2.25 [2.00, 2.50]",
                  f"an older run of {count}: {result.returncode} {result.stdout} {result.stderr}")
        else:
            check(result.returncode == 1 and result.stderr.count("\n") == 1
                  and "predates" in result.stderr and "--benchmark_repetitions=6" in result.stderr,
                  f"an older run of {count}: {result.returncode} {result.stderr!r}")


def main():
    global SCRIPT
    SCRIPT = sys.argv[1]
    if reason := fixtures.without_matplotlib(SCRIPT):
        print(reason)
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        check_same_build(directory)
        check_scaled(directory)
        check_negative_and_zero(directory)
        check_intervals(directory)
        check_fail_above(directory)
        check_repetitions(directory)
    return check.end()


if __name__ == "__main__":
    sys.exit(main())
