"""Runs of benchmk-ns as the chart reads them, made to order for its tests.

A run is written as benchmk-ns writes it (Google Benchmark's JSON): a
context, and for each test a TestNN/net result with its estimate, interval,
samples and unstable flag, its time the same estimate, and the test's title.
"""
import json
import os

TESTS = [f"Test{number:02d}" for number in range(1, 14)]
TITLES = {
    "Test01": "Addiere 1 auf Halbwort", "Test02": "Addiere 300 auf Halbwort",
    "Test03": "Move 1000 auf Halbwort", "Test04": "MOVE 1000 10*FACH AUF HALBWORT",
    "Test05": "Addiere 1 auf Vollwort", "Test06": "Addiere 256 auf Doppelwort",
    "Test07": "Addiere gepackt s9(4) auf s9(8)", "Test08": "Dividiere Tabellenelemente",
    "Test09": "Transform x(4) from space to zero", "Test10": "Inspect x(20000) tallying all char",
    "Test11": "Kombiniert: Schleife", "Test12": "Potenzierung", "Test13": "Stringoperationen",
}
CONTEXT = {"date": "2027-01-03T00:30:00+00:00", "host_name": "vm", "executable": "benchmk-ns",
           "num_cpus": 4, "mhz_per_cpu": 2600, "cpu_scaling_enabled": False,
           "library_build_type": "release", "benchmk_version": "1.0",
           "build_flags": "-O3 -DNDEBUG", "build_type": "Release", "compiler": "GNU 12.2.0",
           "cpu_model": "AMD EPYC", "lto": "yes", "cpus_allowed": "3"}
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
              "samples": samples, "unstable": unstable, "label": TITLES[test]}
    result.update(extra)
    return result


def run(nets=None, context=None, **extra):
    """A run's output: the given nets by test (NETS by default), in the default context."""
    nets = NETS if nets is None else nets
    return {"context": dict(CONTEXT, **(context or {})),
            "benchmarks": [net_result(test, net, **extra) for test, net in nets.items()]}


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


def chart_python(script):
    """The interpreter the chart script names in its first line."""
    with open(script) as file:
        return file.readline()[2:].strip()


def has_matplotlib(script):
    import subprocess
    return subprocess.run([chart_python(script), "-c", "import matplotlib"],
                          capture_output=True).returncode == 0


def without_matplotlib(script):
    """Why the chart cannot be tested (its Python has no matplotlib), or None."""
    if has_matplotlib(script):
        return None
    return (f"{chart_python(script)} has no matplotlib (Debian's python3-matplotlib): "
            "the chart is not tested")


def chart(script, *arguments, **options):
    """benchmk-chart run as a user runs it (its own first line), its output as text."""
    import subprocess
    return subprocess.run([script, *arguments], capture_output=True, text=True, timeout=120,
                          **options)


def table_rows(text):
    """The cells of each Markdown table line; a backslash-escaped | stays inside its cell."""
    import re
    rows = []
    for line in text.splitlines():
        if line.startswith("|"):
            cells = re.split(r"(?<!\\)\|", line.strip()[1:-1])
            rows.append([cell.strip() for cell in cells])
    return rows


def verdicts(text):
    """Each test's verdicts (one per run after the first) from the Markdown table."""
    rows = table_rows(text)
    if not rows:
        return {}
    header = rows[0]
    columns = [i for i, name in enumerate(header) if name.endswith(" verdict")]
    return {row[0]: [row[i] for i in columns] for row in rows[2:]}


class Checks:
    """Failed checks, printed at the end; the status is 1 if any failed."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, message):
        if not condition:
            self.failures.append(message)
        return condition

    def end(self):
        for failure in self.failures:
            print("FAIL:", failure)
        print(f"{'failed' if self.failures else 'passed'}: {len(self.failures)} failed checks")
        return 1 if self.failures else 0
