#!/usr/bin/env python3
"""Two runs of benchmk-ns pinned to one core: do their nets agree?

Runs BENCHMK_NS twice with `taskset -c CPU`, each time on the nets only
(--benchmark_filter=/net), first on the machine as it is ("quiet"), then
with a busy loop on every other core the process may use ("loaded"; a core
that other work keeps busy already is left to it, and the table's title
names it), and
prints for each condition a Markdown table: each test's net with its 95 %
interval in both runs, their difference, and whether they agree within the
tolerance of the rules benchmk-ns wrote into the first run's context
(max(relative x net, ns)). A test that either run flagged unstable may differ; it is
marked "flagged" instead. Ends with 1 when a test that neither run flagged
differs, or when more than two of the thirteen are flagged under load.

Pick a CPU that nothing else is pinned to: it warns when the chosen one is
busy already.

    bench/steady_runs.py build/benchmk-ns --cpu 5
    bench/steady_runs.py build/benchmk-ns --cpu 5 --only loaded -- --benchmark_min_time=1
"""

import argparse
import json
import multiprocessing
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                "companion", "chart"))
sys.dont_write_bytecode = True
from benchmk_chart.cores import busy_now  # noqa: E402
from benchmk_chart.rules import rules_of  # noqa: E402
from benchmk_chart.runs import NotARun  # noqa: E402

MOST_FLAGGED = 2


def busy(cpu):
    os.sched_setaffinity(0, {cpu})
    while True:
        pass


def run(program, cpu, extra):
    command = ["taskset", "-c", str(cpu), program, "--benchmark_filter=/net",
               "--benchmark_format=json", *extra]
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with {result.returncode}: {result.stderr}")
    output = json.loads(result.stdout)
    try:
        rules = rules_of(output.get("context", {}))
    except NotARun as reason:
        sys.exit(f"{program}: {reason}")
    nets = {}
    for benchmark in output["benchmarks"]:
        if benchmark.get("run_type", "iteration") == "iteration":
            test = benchmark["name"].split("/")[0]
            nets[test] = benchmark
    return nets, rules, result.stderr.strip()


def figure(net):
    return f"{net['net_ns']:.3f} [{net['net_low_ns']:.3f}, {net['net_high_ns']:.3f}]" + (
        " unstable" if net["unstable"] else "")


def table(title, first, second, rules):
    """The Markdown table of two runs; returns (confident disagreements, flagged tests)."""
    within = f"max({rules.tolerance_relative * 100:g} %, {rules.tolerance_ns:g} ns)"
    confidence = f"{rules.confidence * 100:g} % interval"
    print(f"\n### {title}\n")
    print(f"| test | run 1: net ns [{confidence}] | run 2: net ns [{confidence}] "
          f"| difference | agree within {within} |")
    print("|---|---|---|---|---|")
    disagreements, flagged = [], set()
    for test in sorted(first):
        a, b = first[test], second[test]
        difference = b["net_ns"] - a["net_ns"]
        tolerance = max(rules.tolerance_relative * (abs(a["net_ns"]) + abs(b["net_ns"])) / 2,
                        rules.tolerance_ns)
        if a["unstable"] or b["unstable"]:
            verdict = "flagged"
            flagged.add(test)
        elif abs(difference) <= tolerance:
            verdict = "yes"
        else:
            verdict = "NO"
            disagreements.append(test)
        print(f"| {test} | {figure(a)} | {figure(b)} | {difference:+.3f} | {verdict} |")
    return disagreements, flagged


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--cpu", type=int, required=True, help="the core both runs are pinned to")
    parser.add_argument("--only", choices=("quiet", "loaded"), help="one condition only")
    parser.add_argument("extra", nargs="*", help="further options for benchmk-ns (after --)")
    arguments = parser.parse_args()
    failed = False
    for condition in ("quiet", "loaded"):
        if arguments.only not in (None, condition):
            continue
        loaders = []
        already = busy_now(os.sched_getaffinity(0))
        if arguments.cpu in already:
            print(f"\nwarning: CPU {arguments.cpu} is busy with another process already: "
                  "the runs share their core")
        if condition == "loaded":
            # A core that another process keeps busy is loaded already.
            others = sorted(os.sched_getaffinity(0) - {arguments.cpu} - already)
            loaders = [multiprocessing.Process(target=busy, args=(cpu,), daemon=True)
                       for cpu in others]
            for loader in loaders:
                loader.start()
        try:
            (first, rules, first_err), (second, _, second_err) = (
                run(arguments.program, arguments.cpu, arguments.extra) for _ in range(2))
        finally:
            for loader in loaders:
                loader.terminate()
                loader.join()
        taken = sorted(already - {arguments.cpu})
        load = (f"a busy loop on each of the {len(loaders)} other idle cores" if loaders
                else "no load of this script's")
        if taken:
            load += f"; busy already with other work: CPUs {','.join(map(str, taken))}"
        disagreements, flagged = table(
            f"{condition}: pinned to CPU {arguments.cpu}, {load}", first, second, rules)
        for err in (first_err, second_err):
            for line in err.splitlines():
                if line.startswith("benchmk-ns:"):
                    print(f"\n    {line}")
        if disagreements:
            print(f"\n{condition}: confident nets that disagree: {', '.join(disagreements)}")
            failed = True
        if condition == "loaded" and len(flagged) > MOST_FLAGGED:
            print(f"\n{condition}: {len(flagged)} tests flagged, more than {MOST_FLAGGED}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
