"""Runs of benchmk-ns as the chart reads them, made to order, and ways to run the chart.

A run is written as benchmk-ns writes it (Google Benchmark's JSON): a
context with the rules it was measured by, and for each test a
TestNN/net result with its estimate, interval, samples, rounds and unstable
flag, its time the same estimate, and the test's title.

The chart's launcher is BENCHMK_CHART from the environment, else the one of
this source tree; benchmk-ns is BENCHMK_NS (the tests that need it skip
without it). The package itself is importable once this module is.
"""
import json
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, os.pardir, os.pardir))
PACKAGE_PLACE = os.path.join(SOURCE, "companion", "chart")
SCRIPT = os.environ.get("BENCHMK_CHART") or os.path.join(PACKAGE_PLACE, "benchmk-chart")
RUNS = os.path.join(HERE, "runs")
if PACKAGE_PLACE not in sys.path:
    sys.path.insert(0, PACKAGE_PLACE)
sys.dont_write_bytecode = True

TESTS = [f"Test{number:02d}" for number in range(1, 14)]
TITLES = {
    "Test01": "Addiere 1 auf Halbwort", "Test02": "Addiere 300 auf Halbwort",
    "Test03": "Move 1000 auf Halbwort", "Test04": "MOVE 1000 10*FACH AUF HALBWORT",
    "Test05": "Addiere 1 auf Vollwort", "Test06": "Addiere 256 auf Doppelwort",
    "Test07": "Addiere gepackt s9(4) auf s9(8)", "Test08": "Dividiere Tabellenelemente",
    "Test09": "Transform x(4) from space to zero", "Test10": "Inspect x(20000) tallying all char",
    "Test11": "Kombiniert: Schleife", "Test12": "Potenzierung", "Test13": "Stringoperationen",
}
# The rules as benchmk-ns writes them into a run's context.
RULES = {"rule_confidence": "0.95", "rule_interval": "median order statistics",
         "rule_tolerance_relative": "0.1", "rule_tolerance_ns": "0.3",
         "rule_fewest_rounds": "6", "rule_noise_margin": "0.03", "rule_threshold_ns": "0.05"}
CONTEXT = dict({"date": "2027-01-03T00:30:00+00:00", "host_name": "vm",
                "executable": "benchmk-ns", "num_cpus": 4, "mhz_per_cpu": 2600,
                "cpu_scaling_enabled": False, "library_build_type": "release",
                "benchmk_version": "1.0", "build_flags": "-O3 -DNDEBUG", "build_type": "Release",
                "compiler": "GNU 12.2.0", "cpu_model": "AMD EPYC", "lto": "yes",
                "cpus_allowed": "3"}, **RULES)
# Nets (estimate, low, high) in ns of a typical run: seven tests near zero.
NETS = {"Test01": (0.01, -0.02, 0.04), "Test02": (0.02, -0.01, 0.05), "Test03": (0.03, 0.0, 0.06),
        "Test04": (0.35, 0.30, 0.40), "Test05": (-0.02, -0.05, 0.01), "Test06": (0.29, 0.25, 0.33),
        "Test07": (2.35, 2.30, 2.41), "Test08": (0.23, 0.20, 0.26), "Test09": (0.30, 0.27, 0.33),
        "Test10": (0.23, 0.19, 0.27), "Test11": (1.59, 1.55, 1.62), "Test12": (9.89, 9.80, 9.97),
        "Test13": (4.11, 4.05, 4.16)}


def net_result(test, net, samples=41, unstable=0, **extra):
    estimate, low, high = net
    result = {"name": f"{test}/net/manual_time", "run_name": f"{test}/net/manual_time",
              "run_type": "iteration", "repetitions": 1, "repetition_index": 0, "threads": 1,
              "iterations": 1, "real_time": estimate, "cpu_time": estimate, "time_unit": "ns",
              "net_ns": estimate, "net_low_ns": low, "net_high_ns": high,
              "samples": samples, "rounds": 1, "unstable": unstable, "label": TITLES[test]}
    result.update(extra)
    return result


def run(nets=None, context=None, **extra):
    """A run's output: the given nets by test (NETS by default), in the default context."""
    nets = NETS if nets is None else nets
    return {"context": dict(CONTEXT, **(context or {})),
            "benchmarks": [net_result(test, net, **extra) for test, net in nets.items()]}


def repeated(test, nets, **extra):
    """A run of one test in repetitions, one (estimate, low, high) each."""
    return {"context": dict(CONTEXT), "benchmarks": [
        net_result(test, net, repetition_index=index, repetitions=len(nets), **extra)
        for index, net in enumerate(nets)]}


def scaled(output, factor):
    """The same run with every time and net multiplied by factor."""
    copy = json.loads(json.dumps(output))
    for result in copy["benchmarks"]:
        for key in ("real_time", "cpu_time", "net_ns", "net_low_ns", "net_high_ns"):
            if key in result:
                result[key] *= factor
    return copy


def write(directory, name, output):
    path = os.path.join(directory, name)
    with open(path, "w") as file:
        json.dump(output, file, indent=1)
    return path


def chart_python(script=SCRIPT):
    """The interpreter the chart script names in its first line."""
    with open(script) as file:
        return file.readline()[2:].strip()


def without_matplotlib(script=SCRIPT):
    """Why the chart cannot be tested (its Python has no matplotlib), or None."""
    found = subprocess.run([chart_python(script), "-c", "import matplotlib"],
                           capture_output=True).returncode == 0
    if found:
        return None
    return (f"{chart_python(script)} has no matplotlib (Debian's python3-matplotlib): "
            "the chart is not tested")


def needs_matplotlib(case):
    """Skips a TestCase class when the chart's Python has no matplotlib, saying why."""
    reason = without_matplotlib()
    return unittest.skip(reason)(case) if reason else case


def chart(*arguments, script=SCRIPT, **options):
    """benchmk-chart run as a user runs it (its own first line), its output as text."""
    return subprocess.run([script, *arguments], capture_output=True, text=True, timeout=300,
                          **options)


def table_rows(text):
    """The cells of each Markdown table line; a backslash-escaped | stays inside its cell."""
    rows = []
    for line in text.splitlines():
        if line.startswith("|"):
            cells = re.split(r"(?<!\\)\|", line.strip()[1:-1])
            rows.append([cell.strip() for cell in cells])
    return rows


def summary_lines(text):
    """The lines above the table."""
    return text.split("\n\n", 1)[0].splitlines()


def verdicts(text):
    """Each test's verdict texts (one per run after the first) from the Markdown table."""
    rows = table_rows(text)
    if not rows:
        return {}
    columns = [i for i, name in enumerate(rows[0]) if name.endswith(" verdict")]
    return {row[0]: [row[i] for i in columns] for row in rows[2:]}


def verdict_words(text):
    """Each test's verdicts as words: slower, faster, same, unknown."""
    words = ("slower", "faster", "same", "unknown")
    return {test: [next(word for word in words if word in cell) for cell in cells]
            for test, cells in verdicts(text).items()}
