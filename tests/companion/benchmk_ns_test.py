#!/usr/bin/env python3
"""benchmk-ns: a short run of every benchmark, read back from its JSON output.

The benchmarks are the ones the manual page lists, each with the iteration
count of its test in benchmk's report and its title as label; the net figure
is the median of many samples with its interval and verdict in the counters,
the run's one line on standard error naming the unstable ones; the context
names where the figures come from, the CPUs allowed included; CSV has every
benchmark, a CSV file the context first; --version and --help answer; each
refused option ends with 1 and one line, each result that cannot be written
with 2; a FIFO as the results file gets them; a filter that matches nothing
and an unknown argument fail; and where Google Benchmark's comparison tool
is installed, it compares two runs benchmark by benchmark.
"""
import csv
import io
import json
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

# The iteration counts of benchmk's report, test by test (its manual page).
COUNTS = {1: 9_000_000, 2: 9_000_000, 3: 9_000_000, 4: 1_000_000, 5: 5_000_000,
          6: 2_000_000, 7: 400_000, 8: 100_000, 9: 1_000_000, 10: 1_500_000,
          11: 1_000_000, 12: 100_000, 13: 1_000_000}
NO_REFERENCE = {11}
# The titles of benchmk's report, test by test.
TITLES = {1: "Addiere 1 auf Halbwort", 2: "Addiere 300 auf Halbwort",
          3: "Move 1000 auf Halbwort", 4: "MOVE 1000 10*FACH AUF HALBWORT",
          5: "Addiere 1 auf Vollwort", 6: "Addiere 256 auf Doppelwort",
          7: "Addiere gepackt s9(4) auf s9(8)", 8: "Dividiere Tabellenelemente",
          9: "Transform x(4) from space to zero", 10: "Inspect x(20000) tallying all char",
          11: "Kombiniert: Schleife", 12: "Potenzierung", 13: "Stringoperationen"}
NET_COUNTERS = ("net_ns", "net_low_ns", "net_high_ns", "samples", "unstable")
FEWEST_SAMPLES = 9
UNSTABLE_LINE = re.compile(r"benchmk-ns: unstable \(interval wider than max\(10 %, 0\.3 ns\), "
                           r"or the core shared\): (Test\d\d(?:, Test\d\d)*)$")
QUICK = "--benchmark_min_time=0.01"
COMPARE_SCRIPT = "/usr/share/benchmark/compare.py"
CONTEXT_KEYS = ("benchmk_version", "compiler", "build_type", "build_flags", "lto", "cpu_model",
                "cpus_allowed")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(program, *arguments, stdout=subprocess.PIPE, env=None, timeout=240):
    return subprocess.run([program, *arguments], stdout=stdout, stderr=subprocess.PIPE,
                          text=True, timeout=timeout, env=env)


def run_json(program, *arguments, prefix=()):
    result = subprocess.run([*prefix, program, QUICK, "--benchmark_format=json", *arguments],
                            capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        sys.exit(f"benchmk-ns {' '.join(arguments)} ended with {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return json.loads(result.stdout), result.stderr


def tolerance(net_ns):
    return max(0.1 * abs(net_ns), 0.3)


def check_unstable_line(benchmarks, stderr, what):
    """The one line on standard error names exactly the tests flagged unstable."""
    flagged = sorted({b["name"][:6] for b in benchmarks
                      if "/net/" in b["name"] and b["unstable"] == 1})
    lines = [line for line in stderr.splitlines() if "unstable" in line]
    if not flagged:
        check(lines == [], f"{what}: nothing flagged, but standard error says {lines}")
        return
    match = UNSTABLE_LINE.match(lines[0]) if len(lines) == 1 else None
    check(match is not None and match.group(1).split(", ") == flagged,
          f"{what}: flagged {flagged}, standard error says {lines}")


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
    output, stderr = run_json(program)
    for key in CONTEXT_KEYS:
        check(output["context"].get(key), f"context {key}: {output['context'].get(key)!r}")
    check(output["context"].get("lto") in ("yes", "no"), f"context lto: {output['context']}")
    benchmarks = output["benchmarks"]
    check([b["name"] for b in benchmarks] == expected_names(),
          f"benchmarks: {[b['name'] for b in benchmarks]}")
    for b in benchmarks:
        label = b["name"]
        number = int(label[4:6])
        count = COUNTS[number]
        check(b.get("label") == TITLES[number], f"{label}: label {b.get('label')!r}")
        check(b["time_unit"] == "ns", f"{label}: time unit {b['time_unit']}")
        check(b["count"] == count, f"{label}: count {b['count']}, expected {count}")
        if "/net/" in label:
            # One batch of the test's count, holding all the samples, each one
            # operation loop and one reference loop as in benchmk's run.
            check(b["iterations"] == count, f"{label}: {b['iterations']} iterations")
            check(b["loops"] == b["samples"] >= FEWEST_SAMPLES,
                  f"{label}: {b['loops']} loops, {b['samples']} samples")
            check(b["net_low_ns"] <= b["net_ns"] <= b["net_high_ns"],
                  f"{label}: {b['net_ns']} outside [{b['net_low_ns']}, {b['net_high_ns']}]")
            check(abs(b["real_time"] - b["net_ns"]) <= 1e-6 * max(1.0, abs(b["net_ns"])),
                  f"{label}: time {b['real_time']} against the estimate {b['net_ns']}")
            # Wide is unstable; narrow may be too, when the core was shared.
            wide = b["net_high_ns"] - b["net_low_ns"] > tolerance(b["net_ns"])
            check(b["unstable"] in (0, 1) and (b["unstable"] == 1 or not wide),
                  f"{label}: unstable {b['unstable']} for [{b['net_low_ns']}, {b['net_high_ns']}]")
            check(b["operation_ns"] > 0, f"{label}: operation {b['operation_ns']} ns")
            if number in NO_REFERENCE:
                check(b["reference_ns"] == 0, f"{label}: reference {b['reference_ns']} ns")
            else:
                check(b["reference_ns"] > 0, f"{label}: reference {b['reference_ns']} ns")
        else:
            check(b["iterations"] == b["loops"] * count,
                  f"{label}: {b['iterations']} iterations in {b['loops']} loops of {count}")
            check(b["loops"] >= 1, f"{label}: {b['loops']} loops")
            check(b["real_time"] > 0, f"{label}: {b['real_time']} ns")
            # The same counters as the net benchmark, for a table of one column each.
            check(all(b[counter] == 0 for counter in ("operation_ns", "reference_ns", *NET_COUNTERS)),
                  f"{label}: counters of a net {[b[c] for c in NET_COUNTERS]}")
    check_unstable_line(benchmarks, stderr, "the whole run")


def cpu_list(cpus):
    """CPU numbers as ranges, "0-3,8"."""
    ranges, cpus = [], sorted(cpus)
    for cpu in cpus:
        if ranges and cpu == ranges[-1][1] + 1:
            ranges[-1][1] = cpu
        else:
            ranges.append([cpu, cpu])
    return ",".join(str(a) if a == b else f"{a}-{b}" for a, b in ranges)


def check_cpus_allowed(program):
    """The context names the CPUs the run may use, as taskset gave them."""
    allowed = sorted(os.sched_getaffinity(0))
    sets = [allowed, allowed[:1]]
    if len(allowed) >= 4:
        sets.append([allowed[0], *allowed[2:4]])   # a gap, then a range
    for cpus in sets:
        output, _ = run_json(program, "--benchmark_filter=Test08/net",
                             prefix=("taskset", "-c", ",".join(map(str, cpus))))
        check(output["context"].get("cpus_allowed") == cpu_list(cpus),
              f"taskset -c {cpus}: cpus_allowed {output['context'].get('cpus_allowed')!r}")


def bursts():
    """Busy for a few milliseconds, idle for a few, at random."""
    import random
    import time
    while True:
        end = time.monotonic() + random.uniform(0.002, 0.015)
        while time.monotonic() < end:
            pass
        time.sleep(random.uniform(0.002, 0.015))


def busy():
    while True:
        pass


def check_unstable(program):
    """Test 01 (loops of 12 ms) beside a rival on its own core: the run must
    not give it as a confident figure. A rival in bursts of a few milliseconds
    lengthens some loops and not others, by random amounts, so the interval
    is far wider than 0.3 ns; a rival that never stops takes every other slice,
    which can keep the interval narrow, but every sample shared the core."""
    cpu = min(os.sched_getaffinity(0))
    for rival_loop in (bursts, busy):
        rival = multiprocessing.Process(target=rival_loop, daemon=True)
        rival.start()
        try:
            os.sched_setaffinity(rival.pid, {cpu})
            output, stderr = run_json(program, "--benchmark_filter=Test01/net",
                                      "--benchmark_min_time=0.3",
                                      prefix=("taskset", "-c", str(cpu)))
        finally:
            rival.terminate()
            rival.join()
        net = output["benchmarks"][0]
        what = f"test 01 beside a rival ({rival_loop.__name__})"
        check(net["unstable"] == 1, f"{what}: {net}")
        check_unstable_line(output["benchmarks"], stderr, what)


def check_csv(program):
    result = run(program, QUICK, "--benchmark_format=csv")
    check(result.returncode == 0, f"CSV ended with {result.returncode}: {result.stderr[-300:]}")
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    check([row["name"] for row in rows] == expected_names(),
          f"CSV rows: {[row['name'] for row in rows]}")
    for row in rows:
        check(all(row[counter] != "" for counter in
                  ("count", "loops", "operation_ns", "reference_ns", *NET_COUNTERS)),
              f"CSV row without a counter: {row}")
        check(row["label"] == TITLES[int(row["name"][4:6])], f"CSV label: {row}")


def check_out_files(program):
    """--benchmark_out in each format: the same benchmarks, and no colours in a file."""
    with tempfile.TemporaryDirectory() as directory:
        for out_format in ("json", "csv", "console"):
            path = os.path.join(directory, f"run.{out_format}")
            result = run(program, QUICK, "--benchmark_filter=Test0[78]/net",
                         f"--benchmark_out={path}", f"--benchmark_out_format={out_format}")
            check(result.returncode == 0, f"--benchmark_out_format={out_format} ended with "
                  f"{result.returncode}: {result.stderr[-300:]}")
            with open(path) as file:
                text = file.read()
            check("\x1b" not in text, f"{out_format} file with terminal colours")
            if out_format == "json":
                output = json.loads(text)
                check(output["context"].get("benchmk_version"), "JSON file without context")
                check(len(output["benchmarks"]) == 2, f"JSON file: {output['benchmarks']}")
            else:
                check(text.count("/net/iterations:") == 2, f"{out_format} file: {text[-300:]!r}")
                # The context comes first, as the manual page says, in both.
                lines = text.splitlines()
                table = next((i for i, line in enumerate(lines)
                              if line.startswith(("name,", "Benchmark "))), len(lines))
                check(any(line.startswith("cpus_allowed: ") for line in lines[:table]),
                      f"{out_format} file without its context first: {text[:300]!r}")


def check_fifo(program):
    """A FIFO as the results file: its reader gets the whole JSON, and the run
    does not wait for a second reader."""
    with tempfile.TemporaryDirectory() as directory:
        fifo = os.path.join(directory, "results")
        os.mkfifo(fifo)
        reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE, text=True)
        try:
            result = run(program, QUICK, "--benchmark_filter=Test08/net",
                         f"--benchmark_out={fifo}", timeout=60)
            received = reader.communicate(timeout=10)[0]
        except subprocess.TimeoutExpired:
            check(False, "--benchmark_out=FIFO: the run waits for ever")
            return
        finally:
            reader.kill()
            # A run still waiting for a reader: one more open lets it go.
            with open(fifo, "rb", opener=lambda path, _: os.open(path, os.O_RDONLY | os.O_NONBLOCK)):
                pass
        check(result.returncode == 0, f"--benchmark_out=FIFO ended with {result.returncode}")
        try:
            check(len(json.loads(received)["benchmarks"]) == 1, f"FIFO: {received[-300:]!r}")
        except ValueError:
            check(False, f"FIFO: not JSON: {received[-300:]!r}")


def check_own_options(program):
    version = run(program, "--version")
    check(version.returncode == 0 and re.match(r"benchmk-ns \d+\.\d+", version.stdout),
          f"--version ended with {version.returncode}: {version.stdout!r}")
    for option in ("--help", "-h"):
        shown = run(program, option)
        check(shown.returncode == 0, f"{option} ended with {shown.returncode}")
        check(shown.stdout.startswith("usage: benchmk-ns"), f"{option}: {shown.stdout[:80]!r}")
        for named in ("--version", "-h, --help", *(f"Test{n:02d}" for n in COUNTS)):
            check(named in shown.stdout, f"{option} does not name {named}")


def check_refused_options(program):
    """Each bad value ends with 1 and one line naming its option, before any benchmark runs."""
    refused = [
        ("--benchmark_repetitions=-1", "--benchmark_repetitions"),
        ("--benchmark_repetitions=0", "--benchmark_repetitions"),
        ("--benchmark_repetitions=two", "--benchmark_repetitions"),
        ("--benchmark_time_unit=parsec", "--benchmark_time_unit"),
        ("--benchmark_format=xml", "--benchmark_format"),
        ("--benchmark_out_format=xml", "--benchmark_out_format"),
        ("--benchmark_filter=" + "a" * 20_000, "--benchmark_filter"),   # too deep for the library
        ("--benchmark_filter=(.*)*x", "--benchmark_filter"),           # matching for hours
        ("--benchmark_filter=(.|.)*x", "--benchmark_filter"),          # the same, by a choice
        ("--benchmark_filter=.*.*.*.*.*x", "--benchmark_filter"),
        ("--benchmark_filter=Test(0", "--benchmark_filter"),
        ("--benchmark_filter=Test[0", "--benchmark_filter"),
        ("--benchmark_filter=*Test", "--benchmark_filter"),
        ("--benchmark_filter=a{1000}", "--benchmark_filter"),
        # A repetition straight after another nests them as a group would.
        ("--benchmark_filter=.**Z", "--benchmark_filter"),
        ("--benchmark_filter=.+*Z", "--benchmark_filter"),
        ("--benchmark_filter=.*{0,100}Z", "--benchmark_filter"),
        ("--benchmark_filter=.{0,10}{0,10}Z", "--benchmark_filter"),
        ("--benchmark_filter=.+{2,100}Z", "--benchmark_filter"),
        ("--benchmark_filter=(a)*+Z", "--benchmark_filter"),
        ("--benchmark_min_time=abc", "--benchmark_min_time"),
        ("--benchmark_min_time=-1", "--benchmark_min_time"),
        ("--benchmark_min_time=inf", "--benchmark_min_time"),
        ("--benchmark_min_warmup_time=abc", "--benchmark_min_warmup_time"),
        ("--v=abc", "--v"),
    ]
    for argument, option in refused:
        result = run(program, argument, timeout=20)
        shown = argument if len(argument) < 60 else argument[:40] + "..."
        check(result.returncode == 1, f"{shown} ended with {result.returncode}")
        check(result.stdout == "" and result.stderr.count("\n") == 1
              and result.stderr.startswith(f"benchmk-ns: {option}"),
              f"{shown}: {result.stderr[:200]!r}")
    # One character, one "character".
    result = run(program, "--benchmark_filter=(", timeout=20)
    check("(1 character)" in result.stderr, f"a filter of one character: {result.stderr!r}")
    # The library reads its options from the environment as well, those it
    # cannot read as numbers as soon as it is loaded: still one line, and 1.
    for variable, value in (("BENCHMARK_REPETITIONS", "-1"), ("BENCHMARK_REPETITIONS", "abc"),
                            ("BENCHMARK_REPETITIONS", ""), ("BENCHMARK_MIN_TIME", "abc"),
                            ("V", "abc")):
        result = run(program, env=dict(os.environ, **{variable: value}), timeout=20)
        check(result.returncode == 1 and result.stdout == "" and result.stderr.count("\n") == 1,
              f"{variable}={value} ended with {result.returncode}: {result.stderr!r}")
    # Filters of the usual shapes are taken.
    for good in ("Test0[78]/net", "-/net/", "^Test1(1|2)/", "Test.*/reference"):
        result = run(program, QUICK, "--benchmark_filter=" + good, "--benchmark_format=json")
        check(result.returncode == 0, f"filter {good} ended with {result.returncode}: {result.stderr}")


def check_unwritable_results(program):
    one = (QUICK, "--benchmark_filter=Test08/net")
    with open("/dev/full", "w") as full:
        for arguments in ((), ("--benchmark_format=json",), ("--benchmark_format=csv",),
                          ("--version",), ("--help",)):
            result = run(program, *one, *arguments, stdout=full)
            check(result.returncode == 2, f"{arguments} on a full standard output ended with "
                  f"{result.returncode}")
    with tempfile.TemporaryDirectory() as directory:
        for out in ("/dev/full", os.path.join(directory, "missing", "run.json"), directory):
            for out_format in ("json", "csv", "console"):
                result = run(program, *one, f"--benchmark_out={out}",
                             f"--benchmark_out_format={out_format}")
                check(result.returncode == 2,
                      f"--benchmark_out={out} ({out_format}) ended with {result.returncode}")


def check_failures(program):
    nothing = run(program, QUICK, "--benchmark_filter=Test99")
    check(nothing.returncode == 1, f"a filter matching nothing ended with {nothing.returncode}")
    # With a results file too: nothing ran, so nothing was lost in writing it.
    with tempfile.TemporaryDirectory() as directory:
        out = "--benchmark_out=" + os.path.join(directory, "run.json")
        nothing = run(program, QUICK, "--benchmark_filter=Test99", out)
        check(nothing.returncode == 1,
              f"a filter matching nothing, with {out}, ended with {nothing.returncode}")
        listed = run(program, "--benchmark_list_tests=true", out)
        check(listed.returncode == 0, f"the list of tests, with {out}, ended with "
              f"{listed.returncode}: {listed.stderr!r}")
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
    check_csv(program)
    check_out_files(program)
    check_cpus_allowed(program)
    check_unstable(program)
    check_fifo(program)
    check_own_options(program)
    check_refused_options(program)
    check_unwritable_results(program)
    check_failures(program)
    check_comparison(program)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{'failed' if failures else 'passed'}: {len(failures)} failed checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
