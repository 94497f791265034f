#!/usr/bin/python3
"""How often benchmk-compare cries wolf, and how often it sees a real change.

Runs COMPARISONS comparisons of benchmk-compare, each of four programs (by
default) in turn on one core, with a busy loop on every other core this process may use
that nothing else keeps busy:
  A, B  the same benchmk-ns twice (B's gate with --fail-above GATE is a
        false call when it fails);
  C, D  the same benchmk-ns with Test12's net made SLOWER times slower (1.05
        and 1.11 by default; one program for each factor given).
C and D are wrappers: a small script that runs benchmk-ns as its child with
the arguments it got, then multiplies Test12's net_ns, net_low_ns and
net_high_ns (and its time) in the JSON the child wrote to --benchmark_out by
the factor, so that the change is exact and the noise is the real one. The
wrappers of A and B change nothing. A benchmk-ns that writes no rule_* keys
into its context gets those given with --rules from its wrapper.

Prints per comparison its verdicts and time, then the false calls (B failing
the gate), the power (Test12 of C and D called slower), and per test the
largest |change| of B against A seen over all comparisons, as a ratio (less
1) and as a difference in ns, from which the noise margin and the threshold
in ns are derived. Also times one comparison of two programs with --time-one.

    bench/compare_power.py build/benchmk-ns --comparisons 8 --time-one \\
        --rules rule_confidence=0.95 rule_interval='median order statistics' ...
"""
import argparse
import json
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile
import time

from steady_runs import busy

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir))
COMPARE = os.path.join(SOURCE, "companion", "chart", "benchmk-compare")
sys.path.insert(0, os.path.join(SOURCE, "companion", "chart"))
sys.dont_write_bytecode = True
from benchmk_chart.cores import busy_now  # noqa: E402
from benchmk_chart.median_interval import median_interval  # noqa: E402
from benchmk_chart.runs import read_run  # noqa: E402

SLOWED = "Test12"
WRAPPER = """#!/usr/bin/python3
import json, os, subprocess, sys
PROGRAM, FACTOR, TEST, RULES = {program!r}, {factor!r}, {test!r}, {rules!r}
status = subprocess.run([PROGRAM, *sys.argv[1:]]).returncode
outs = [a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--benchmark_out=")]
if status == 0 and outs:
    with open(outs[-1]) as file:
        run = json.load(file)
    for key, value in RULES.items():
        run["context"].setdefault(key, value)
    for result in run["benchmarks"]:
        if result.get("name", "").startswith(TEST + "/net/"):
            for key in ("net_ns", "net_low_ns", "net_high_ns", "real_time", "cpu_time"):
                if key in result:
                    result[key] *= FACTOR
    with open(outs[-1] + ".part", "w") as file:
        json.dump(run, file)
    os.replace(outs[-1] + ".part", outs[-1])
sys.exit(status)
"""


def wrapper(folder, name, program, factor, rules):
    path = os.path.join(folder, name)
    with open(path, "w") as file:
        file.write(WRAPPER.format(program=os.path.abspath(program), factor=factor,
                                  test=SLOWED, rules=rules))
    os.chmod(path, 0o755)
    return path


def compare(programs, arguments, out, export):
    command = [COMPARE, "--cpu", str(arguments.cpu), "--out", out, "--export-json", export,
               "--fail-above", str(arguments.gate), *programs]
    if arguments.rounds:
        command[1:1] = ["--rounds", str(arguments.rounds)]
    start = time.monotonic()
    result = subprocess.run(command, capture_output=True, text=True)
    elapsed = time.monotonic() - start
    if result.returncode not in (0, 3):
        sys.exit(f"{' '.join(command)} ended with {result.returncode}: {result.stderr}")
    with open(export) as file:
        return json.load(file), result.stderr, elapsed


def paired_changes(out, first, other):
    """Per test, the median paired ratio less 1 and difference of program other against
    first over the rounds kept in out."""
    rounds = {}
    for name in sorted(os.listdir(out)):
        match = re.fullmatch(r"round-(\d+)-([A-Z])\.json", name)
        if match:
            rounds.setdefault(match.group(2), []).append(read_run(os.path.join(out, name)))
    confidence = rounds[first][0].rules.confidence
    changes = {}
    for test in rounds[first][0].nets:
        pairs = [(a.nets[test].estimate, b.nets[test].estimate)
                 for a, b in zip(rounds[first], rounds[other])]
        difference = median_interval([b - a for a, b in pairs], confidence)[0]
        ratio = (median_interval([b / a for a, b in pairs], confidence)[0] - 1
                 if all(a > 0 for a, _ in pairs) else None)
        changes[test] = (ratio, difference, pairs[0][0])
    return changes


def verdict(document, run, test):
    for entry in document["comparisons"]:
        if entry["run"] == run and entry["test"] == test:
            return entry
    return None


def _change(entry):
    if entry.get("change") is None:
        return "(no change)"
    return (f"{entry['change']:.3f} [{entry['change_low']:.3f}, {entry['change_high']:.3f}]"
            f"{' ns' if entry.get('mode') == 'difference' else ''}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--comparisons", type=int, default=8)
    parser.add_argument("--rounds", type=int, help="benchmk-compare's --rounds (its default)")
    parser.add_argument("--cpu", type=int, default=max(os.sched_getaffinity(0)))
    parser.add_argument("--gate", type=float, default=1.03)
    parser.add_argument("--slower", type=float, nargs="*", default=[1.05, 1.11])
    parser.add_argument("--rules", nargs="*", default=[], metavar="KEY=VALUE",
                        help="rule_* keys for runs whose context has none")
    parser.add_argument("--time-one", action="store_true",
                        help="also time one comparison of two programs")
    parser.add_argument("--no-load", action="store_true", help="no busy loops")
    arguments = parser.parse_args()
    rules = dict(item.split("=", 1) for item in arguments.rules)
    folder = tempfile.mkdtemp(prefix="compare-power-")
    programs = [wrapper(folder, "a", arguments.program, 1.0, rules),
                wrapper(folder, "b", arguments.program, 1.0, rules)]
    programs += [wrapper(folder, f"slower-{factor:g}", arguments.program, factor, rules)
                 for factor in arguments.slower]
    already = busy_now(os.sched_getaffinity(0))
    loaders = []
    if not arguments.no_load:
        others = sorted(os.sched_getaffinity(0) - {arguments.cpu} - already)
        loaders = [multiprocessing.Process(target=busy, args=(cpu,), daemon=True)
                   for cpu in others]
        for loader in loaders:
            loader.start()
    print(f"pinned to CPU {arguments.cpu}; busy loops on {len(loaders)} other cores; "
          f"busy already: {sorted(already - {arguments.cpu})}; rounds kept in {folder}")
    try:
        if arguments.time_one:
            out = os.path.join(folder, "two")
            _, _, elapsed = compare(programs[:2], arguments, out, out + ".json")
            print(f"one comparison of two programs: {elapsed:.1f} s")
        false_calls, called = 0, [0] * len(arguments.slower)
        largest = {}
        for index in range(arguments.comparisons):
            out = os.path.join(folder, f"comparison-{index + 1}")
            document, stderr, elapsed = compare(programs, arguments, out, out + ".json")
            gated = sorted({line.split()[1] for line in stderr.splitlines()
                            if line.split()[2:3] == ["B"]})
            # What each test B failed on showed: its change with the interval.
            shown = [verdict(document, "B", test) for test in gated]
            false_calls += bool(gated)
            slowed = [verdict(document, chr(ord("C") + index), SLOWED)
                      for index in range(len(arguments.slower))]
            for which, entry in enumerate(slowed):
                called[which] += entry["verdict"] == "slower"
            for test, (ratio, difference, first) in paired_changes(out, "A", "B").items():
                seen = largest.setdefault(test, [0.0, 0.0, first])
                if ratio is not None:
                    seen[0] = max(seen[0], abs(ratio))
                seen[1] = max(seen[1], abs(difference))
            print(f"comparison {index + 1} ({elapsed:.0f} s, {len(programs)} programs): "
                  f"B fails the gate on "
                  + (", ".join(f"{entry['test']} {entry['verdict']} {_change(entry)}"
                               for entry in shown) or "none")
                  + "; Test12 "
                  + ", ".join(f"x{factor:g} {entry['verdict']} {_change(entry)}"
                              for factor, entry in zip(arguments.slower, slowed)), flush=True)
    finally:
        for loader in loaders:
            loader.terminate()
            loader.join()
    print(f"\nfalse calls (B, the same build, fails --fail-above {arguments.gate:g}): "
          f"{false_calls} of {arguments.comparisons}")
    for factor, count in zip(arguments.slower, called):
        print(f"power: Test12 x{factor:g} called slower in {count} of {arguments.comparisons}")
    print("\n| test | A's net (ns) | largest |ratio - 1| | largest |difference| (ns) |")
    print("|---|---:|---:|---:|")
    for test, (ratio, difference, first) in sorted(largest.items()):
        print(f"| {test} | {first:.3f} | {ratio:.4f} | {difference:.4f} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
