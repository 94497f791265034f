#!/usr/bin/env python3
"""Do benchmk-ns's intervals hold from one run to the next?

Runs BENCHMK_NS --runs times (30 by default) pinned to one core with
`taskset -c CPU`, on the nets only (--benchmark_filter=/net), with a busy
loop on every other core the process may use (--no-load leaves them as they
are), and prints a Markdown table per test: the median of the runs'
estimates, their spread (smallest to largest), the median width of the
runs' intervals, and the share of runs whose interval holds the median of
all the estimates. Ends with 1 when that share is below 85 % for a test
whose net is 1 ns or more, or below 80 % for another; with 0 otherwise.

    bench/interval_coverage.py build/benchmk-ns --cpu 5
    bench/interval_coverage.py build/benchmk-ns --cpu 5 --keep runs/ -- --benchmark_min_time=0.2

--keep DIR keeps every run's JSON there; --from DIR reads such runs again
instead of running (to look at them with --widen, say: every interval
widened on each side by max(RELATIVE x |net|, NS), as a between-run term
would widen it).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

TARGET_FROM_1NS, TARGET_BELOW_1NS = 0.85, 0.80


def busy(cpu):
    """A busy loop pinned to `cpu`, as a process of its own, at the lowest
    priority: the core is busy, but other work that the system would
    otherwise move onto the measured core, the one core left idle, still
    finds room beside it."""
    return subprocess.Popen(["taskset", "-c", str(cpu), "nice", "-n", "19",
                             "sh", "-c", "while :; do :; done"])


def run_once(program, cpu, extra):
    command = ["taskset", "-c", str(cpu), program, "--benchmark_filter=/net",
               "--benchmark_format=json", *extra]
    start = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    seconds = time.monotonic() - start
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with {result.returncode}: {result.stderr}")
    return json.loads(result.stdout), seconds


def nets_of(output):
    """Each test's (net, low, high) of one run's JSON."""
    nets = {}
    for benchmark in output["benchmarks"]:
        if benchmark.get("run_type", "iteration") == "iteration" and "/net/" in benchmark["name"]:
            nets[benchmark["name"].split("/")[0]] = (
                benchmark["net_ns"], benchmark["net_low_ns"], benchmark["net_high_ns"])
    return nets


def table(runs, widen_relative, widen_ns):
    """The table's rows, and whether every test reached its target."""
    rows, reached = [], True
    for test in sorted(runs[0]):
        figures = [run[test] for run in runs if test in run]
        estimates = [net for net, _, _ in figures]
        median = statistics.median(estimates)
        widths, held = [], 0
        for net, low, high in figures:
            extra = max(widen_relative * abs(net), widen_ns)
            low, high = low - extra, high + extra
            widths.append(high - low)
            held += low <= median <= high
        share = held / len(figures)
        target = TARGET_FROM_1NS if abs(median) >= 1.0 else TARGET_BELOW_1NS
        reached &= share >= target
        rows.append(f"| {test} | {median:.3f} | {min(estimates):.3f} to {max(estimates):.3f} "
                    f"({max(estimates) - min(estimates):.3f}) | {statistics.median(widths):.3f} "
                    f"| {100 * share:.0f} % | {'' if share >= target else 'below '}"
                    f"{100 * target:.0f} % |")
    return rows, reached


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", nargs="?", help="the benchmk-ns to run")
    parser.add_argument("--cpu", type=int, help="the core to pin it to (default: the last allowed)")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--no-load", action="store_true", help="leave the other cores as they are")
    parser.add_argument("--keep", metavar="DIR", help="keep each run's JSON in DIR")
    parser.add_argument("--from", dest="source", metavar="DIR", help="read kept runs, run none")
    parser.add_argument("--widen", nargs=2, type=float, default=(0.0, 0.0),
                        metavar=("RELATIVE", "NS"), help="widen each interval by max(R x net, NS)")
    parser.add_argument("extra", nargs="*", help="more options for the program (after --)")
    arguments = parser.parse_args()

    outputs, seconds = [], []
    if arguments.source:
        for name in sorted(os.listdir(arguments.source)):
            if name.endswith(".json"):
                with open(os.path.join(arguments.source, name)) as file:
                    outputs.append(json.load(file))
    else:
        if not arguments.program:
            parser.error("a program to run, or --from DIR")
        allowed = sorted(os.sched_getaffinity(0))
        cpu = arguments.cpu if arguments.cpu is not None else allowed[-1]
        loads = [] if arguments.no_load else [busy(other) for other in allowed if other != cpu]
        try:
            for index in range(arguments.runs):
                output, took = run_once(arguments.program, cpu, arguments.extra)
                outputs.append(output)
                seconds.append(took)
                if arguments.keep:
                    os.makedirs(arguments.keep, exist_ok=True)
                    with open(os.path.join(arguments.keep, f"run{index:03d}.json"), "w") as file:
                        json.dump(output, file)
        finally:
            for load in loads:
                load.kill()
                load.wait()
    runs = [nets_of(output) for output in outputs]
    if not runs:
        sys.exit("no runs")
    rows, reached = table(runs, *arguments.widen)
    load = "as it was" if arguments.no_load else "busy"
    print(f"{len(runs)} runs, the other cores {load}"
          + (f", {statistics.median(seconds):.1f} s a run (median)" if seconds else "") + "\n")
    print("| test | net (ns) | spread of the estimates (ns) | median interval width (ns) "
          "| share of runs whose interval holds the median | target |")
    print("|---|---:|---:|---:|---:|---|")
    print("\n".join(rows))
    return 0 if reached else 1


if __name__ == "__main__":
    sys.exit(main())
