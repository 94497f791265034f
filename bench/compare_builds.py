#!/usr/bin/env python3
"""Each test's net time in two builds, measured side by side.

Runs the benchmk_bench of each build in turn, one test at a time, ROUNDS
times: each run times that test's operation and reference loop with 3
repetitions in random order, and the two builds take turns within seconds,
so that a change in the machine's load falls on both alike. The net of a
test is the median of its operation loop's ns_per_iteration less the median
of its reference loop's, over all runs of that build. Prints one
line per test: both nets, their ratio, and whether the second build's net is
within max(1.15 x, +0.3 ns) of the first's. Exits 1 when a test is not.

    compare_builds.py FIRST_BENCH SECOND_BENCH [--rounds N] [--cpu CPU]

    compare_builds.py build/bench/benchmk_bench build-clang/bench/benchmk_bench --cpu 13
"""

import argparse
import json
import re
import statistics
import subprocess
import sys

TEST = re.compile(r"^(Test\d\d)/(operation|reference)$")


def run(bench, cpu, test="Test[0-9][0-9]"):
    command = [bench, f"--benchmark_filter=^{test}/", "--benchmark_repetitions=3",
               "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"]
    if cpu is not None:
        command = ["taskset", "-c", str(cpu)] + command
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    samples = {}
    for benchmark in json.loads(output)["benchmarks"]:
        match = TEST.match(benchmark["run_name"])
        if benchmark.get("run_type") == "iteration" and match:
            samples.setdefault(match.groups(), []).append(benchmark["ns_per_iteration"])
    return samples


def nets(samples):
    result = {}
    for (test, loop), values in samples.items():
        if loop == "operation":
            reference = samples.get((test, "reference"))
            result[test] = statistics.median(values) - (
                statistics.median(reference) if reference else 0.0)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--cpu", type=int)
    arguments = parser.parse_args()
    samples = [{}, {}]
    tests = [f"Test{number:02d}" for number in range(1, 14)]
    for _ in range(arguments.rounds):
        for test in tests:
            for index, bench in enumerate((arguments.first, arguments.second)):
                for key, values in run(bench, arguments.cpu, test).items():
                    samples[index].setdefault(key, []).extend(values)
    first, second = nets(samples[0]), nets(samples[1])
    print(f"{'test':<7} {'first':>8} {'second':>8} {'ratio':>6}  within max(1.15x, +0.3 ns)")
    failed = False
    for test in sorted(first):
        a, b = first[test], second.get(test, float("nan"))
        within = b <= max(1.15 * a, a + 0.3)
        failed = failed or not within
        ratio = f"{b / a:6.2f}" if a > 0.05 else "     -"
        print(f"{test:<7} {a:8.2f} {b:8.2f} {ratio}  {'yes' if within else 'NO'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
