#!/usr/bin/env python3
"""Each test's net at several placements of the code and the data.

Builds the program once per shift with -DBENCHMK_PLACEMENT_SHIFT=N (N bytes
before the program's code and before its data, as another link order would
put there), then runs every build's benchmk-ns on the nets
(--benchmark_filter=/net), pinned to one core, the builds taking turns
(A B C A B C ...) for ROUNDS rounds, so that a change in the machine's load
falls on all of them alike. Each run takes 14 rounds of one process each
(--rounds=1 --benchmark_repetitions=14), and a test's net at a shift is the
mean of all its processes' nets, the highest and lowest tenth left out:
some tests settle per process into one of two speeds, in a mix that moves
with the machine's moment, and the mean follows the mix smoothly where a
median or quartile jumps from one speed to the other; the tenths left out
are the processes a busy neighbour slowed. With --square-root it also times
SquareRoot/64 and the hand-written roots beside it in each build's
benchmk_bench (each the least of 9 short repetitions, then the lower
quartile over the rounds), and prints per shift the service's ratio to the
exact root in integer arithmetic (Reference/IntegerSquareRoot/64), the one
it is held to (at most 0.85), and for information to the root with the
floating-point unit (Reference/SquareRoot/64).

Prints a Markdown table of the nets per shift, and for each test whether all
its nets agree: the largest less the smallest within max(3 %, 0.05 ns) of
the largest. Exits 1 when a test's nets do not agree (the square root's
figures are shown the same way, but a benchmark of one call is more exposed
to a shared machine than the nets, so they do not decide the exit status).

    placement_shifts.py [--shifts 0,17,40,63] [--rounds 21] [--cpu CPU]
                        [--build-root build-shifts] [--square-root] [-- CMAKE_ARGUMENT...]

    bench/placement_shifts.py --cpu 3 -- -DCMAKE_CXX_COMPILER=clang++ -DBENCHMK_LTO=OFF
"""

import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent
RELATIVE = 0.03
ABSOLUTE_NS = 0.05
# Each run of benchmk-ns takes this many rounds, each a process of its own.
PROCESSES_PER_RUN = 14
ROOT_RATIO = 0.85  # the service's root against the integer one, at most


def build(root, shift, cmake_arguments, jobs):
    folder = root / f"shift-{shift}"
    subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(folder), "-DCMAKE_BUILD_TYPE=Release",
                    f"-DBENCHMK_PLACEMENT_SHIFT={shift}", "-DBENCHMK_TESTS=OFF",
                    *cmake_arguments], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), f"-j{jobs}", "--target", "benchmk-ns",
                    "benchmk_bench"], check=True, stdout=subprocess.DEVNULL)
    return folder


def pinned(command, cpu):
    return ["taskset", "-c", str(cpu), *command] if cpu is not None else command


def run_nets(folder, cpu):
    """Each test's nets of one run, one per process: every repetition of one
    round is a round's process of its own."""
    command = pinned([str(folder / "benchmk-ns"), "--benchmark_filter=/net", "--rounds=1",
                      f"--benchmark_repetitions={PROCESSES_PER_RUN}",
                      "--benchmark_format=json"], cpu)
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    nets = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type", "iteration") == "iteration" and "net_ns" in entry:
            nets.setdefault(entry["name"].split("/")[0], []).append(entry["net_ns"])
    return nets


def run_square_root(folder, cpu):
    # The least of several short repetitions: on a shared core a repetition
    # that the system interrupted only takes longer.
    command = pinned([str(folder / "bench" / "benchmk_bench"),
                      "--benchmark_filter=^(Reference/(Integer)?)?SquareRoot/64$", "--benchmark_min_time=0.05",
                      "--benchmark_repetitions=9", "--benchmark_format=json"], cpu)
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    least = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type") == "iteration":
            name = entry["run_name"]
            least[name] = min(least.get(name, entry["real_time"]), entry["real_time"])
    return least


def trimmed_mean(values):
    """The mean of the values less the highest and lowest tenth: a test that
    settles per process into one of two speeds is a mix of the two, and the
    mean follows the mix smoothly where a quantile jumps between them; the
    trimmed tenths are the processes a busy neighbour slowed."""
    ordered = sorted(values)
    cut = len(ordered) // 10
    kept = ordered[cut:len(ordered) - cut]
    return statistics.fmean(kept)


def lower_quartile(values):
    return statistics.quantiles(values, n=4, method="inclusive")[0] if len(values) > 1 else values[0]


def agrees(values):
    spread = max(values) - min(values)
    return spread <= max(RELATIVE * max(abs(v) for v in values), ABSOLUTE_NS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shifts", default="0,17,40,63")
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--cpu", type=int)
    parser.add_argument("--build-root", default="build-shifts")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--square-root", action="store_true")
    parser.add_argument("cmake_arguments", nargs="*")
    arguments = parser.parse_args()
    shifts = [int(s) for s in arguments.shifts.split(",")]
    if any(not 0 <= s <= 63 for s in shifts) or len(set(shifts)) != len(shifts):
        parser.error("--shifts: distinct numbers of bytes from 0 to 63")
    root = pathlib.Path(arguments.build_root).resolve()
    folders = {shift: build(root, shift, arguments.cmake_arguments, arguments.jobs)
               for shift in shifts}

    samples = {shift: {} for shift in shifts}
    for _ in range(arguments.rounds):
        for shift in shifts:
            for name, nets in run_nets(folders[shift], arguments.cpu).items():
                samples[shift].setdefault(name, []).extend(nets)
            if arguments.square_root:
                for name, value in run_square_root(folders[shift], arguments.cpu).items():
                    samples[shift].setdefault(name, []).append(value)
    figures = {shift: {name: (trimmed_mean(values) if name.startswith("Test")
                              else lower_quartile(values))
                       for name, values in named.items()}
               for shift, named in samples.items()}

    names = list(figures[shifts[0]])
    print(f"Nets: trimmed means of {arguments.rounds} rounds of {PROCESSES_PER_RUN} processes"
          f"{'; square roots: lower quartiles of the rounds' if arguments.square_root else ''}"
          f", ns per iteration, by bytes of shift (code and data):\n")
    print("| test | " + " | ".join(f"{s}" for s in shifts) + " | spread | agree |")
    print("|---|" + "---:|" * len(shifts) + "---:|---|")
    failed = False
    for name in names:
        values = [figures[shift][name] for shift in shifts]
        ok = agrees(values)
        failed = failed or (not ok and name.startswith("Test"))
        print(f"| {name} | " + " | ".join(f"{v:.2f}" for v in values) +
              f" | {max(values) - min(values):.2f} | {'yes' if ok else 'NO'} |")
    if arguments.square_root:
        # The integer root is the one the service is held to; the
        # floating-point one is shown for information.
        for label, reference, bound in (
                ("integer", "Reference/IntegerSquareRoot/64", ROOT_RATIO),
                ("floating-point", "Reference/SquareRoot/64", None)):
            ratios = [figures[shift]["SquareRoot/64"] / figures[shift][reference]
                      for shift in shifts]
            verdict = "" if bound is None else "yes" if max(ratios) <= bound else "NO"
            print(f"| SquareRoot/64 / {label} root | " + " | ".join(f"{r:.3f}" for r in ratios) +
                  f" | | {verdict} |")
    print(f"\nagree: largest less smallest within max({RELATIVE:.0%}, {ABSOLUTE_NS} ns)" +
          (f"; the integer root's ratio, at most {ROOT_RATIO} at every shift"
           if arguments.square_root else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
