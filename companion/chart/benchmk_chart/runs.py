"""Reading benchmk-ns runs: each test's net with its interval, and the run's context.

A run is the JSON output of benchmk-ns (Google Benchmark's format). Every
TestNN/net result carries its estimate (net_ns), its interval (net_low_ns,
net_high_ns), its number of samples and rounds and whether it stayed
unstable; the context holds the rules it was measured by (rules.py). A run
with repetitions is read as rounds: each repetition is one more round of the
test (see combine). The library's aggregate rows (mean, median, ...) are
left aside: the repetitions themselves say more.

Everything read from a file is data: text is decoded with replacement, and
characters that no output can carry (lone surrogates, C0 and C1 control
characters) become U+FFFD here, once, so that no writer meets them.
"""
import json
import math
import os
import re
import statistics

from .median_interval import median_interval

TESTS = [f"Test{number:02d}" for number in range(1, 14)]
# A benchmk-ns run is tens of kilobytes, hundreds with many repetitions, and
# 75 MB with 100,000 of them; a file beyond this is not one, and reading it
# whole could exhaust memory.
LARGEST_RUN = 128 * 1024 * 1024
# No time of one iteration comes near this (31 years): a figure beyond it is
# not a measurement, and sums and ratios of such figures would overflow.
LARGEST_NS = 1e18
INTERVAL = ("net_ns", "net_low_ns", "net_high_ns")
CONTEXT_KEYS = ("host_name", "cpu_model", "compiler", "build_type", "build_flags", "lto",
                "date", "cpus_allowed", "benchmk_version", "num_cpus", "mhz_per_cpu")
_UNWRITABLE = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f\ud800-\udfff]")
_UNPRINTABLE = re.compile("[\x00-\x1f\x7f-\x9f\ud800-\udfff\u2028\u2029]")
# How much of a refused value a line on standard error echoes.
SHOWN = 40


class NotARun(Exception):
    """A file that is not the JSON output of a benchmk-ns run."""


class Net:
    """One test's net time per iteration in ns, with its interval, from its rounds."""

    def __init__(self, estimate, low, high, samples=None, unstable=False, rounds=1):
        self.estimate, self.low, self.high = estimate, low, high
        self.samples, self.unstable, self.rounds = samples, unstable, rounds

    def scaled(self, factor):
        return Net(self.estimate * factor, self.low * factor, self.high * factor,
                   self.samples, self.unstable, self.rounds)


class Run:
    """One file: its nets by test, the tests' titles, its context, its rules and its name."""

    def __init__(self, path, nets, titles, context, rules=None):
        self.path, self.nets, self.titles, self.context = path, nets, titles, context
        self.rules = rules

    def describe(self, key):
        """A context value as display text, "" where the run does not give it."""
        value = self.context.get(key)
        if value is None or isinstance(value, (dict, list)):
            return ""
        return clean(str(value))


def clean(text):
    """Text from a file, safe for every output: unwritable characters become U+FFFD."""
    return _UNWRITABLE.sub("\ufffd", text.replace("\n", " ").replace("\t", " "))


def shown(value, longest=SHOWN):
    """A refused value as a line on standard error echoes it: control characters as
    escapes (no newline splits the line, no escape sequence reaches the terminal),
    and no more than longest characters of it, with how many it has."""
    text = value if isinstance(value, str) else repr(value)
    if len(text) > longest:
        text = f"{text[:longest]}... ({len(text)} characters)"
    return _UNPRINTABLE.sub(lambda match: match.group().encode("unicode_escape",
                                                              "backslashreplace").decode("ascii"),
                            text)


def _finite(benchmark, key):
    value = benchmark.get(key)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise NotARun(f"{_name(benchmark)}: {key} is not a number")
    try:
        value = float(value)
    except OverflowError:
        value = math.inf
    if not math.isfinite(value) or abs(value) > LARGEST_NS:
        raise NotARun(f"{_name(benchmark)}: {key} is not a finite number of "
                      f"{LARGEST_NS:g} or less")
    return value


def _name(benchmark):
    return shown(clean(str(benchmark.get("name", "a benchmark"))), 120)


def net_test(benchmark):
    """The test of a net result (run_name "Test07/net/...", aggregates included), or None."""
    name = benchmark.get("run_name", benchmark.get("name"))
    if not isinstance(name, str):
        return None
    parts = name.split("/", 2)
    if len(parts) >= 2 and parts[0] in TESTS and parts[1] == "net":
        return parts[0]
    return None


def combine(test, repetitions, rules):
    """One net from a test's repetitions, each one round of the test.

    One repetition: its own figure. Several: the median of their estimates,
    with the median's order-statistics interval at the rules' confidence when
    there are at least the rules' fewest rounds (and enough for an interval),
    else the hull of the repetitions' intervals, which holds every one of
    them. Unstable when a repetition was, or when their intervals have no
    point in common (two repetitions disagree).
    """
    if not all("net_ns" in r for r in repetitions):
        raise NotARun(f"{test} has no interval (net_ns, net_low_ns, net_high_ns): the file "
                      "predates benchmk-ns's intervals; run it again with this benchmk-ns")
    nets = [[_finite(r, key) for key in INTERVAL] for r in repetitions]
    for estimate, low, high in nets:
        if not low <= estimate <= high:
            raise NotARun(f"{test}: its interval does not hold its estimate")
    samples = sum(_finite(r, "samples") for r in repetitions if "samples" in r) or None
    flagged = any(_finite(r, "unstable") >= 0.5 for r in repetitions if "unstable" in r)
    if len(nets) == 1:
        rounds = _finite(repetitions[0], "rounds") if "rounds" in repetitions[0] else 1
        return Net(*nets[0], samples, flagged, max(1, int(rounds)))
    estimates = [net[0] for net in nets]
    lows = min(net[1] for net in nets)
    highs = max(net[2] for net in nets)
    disagree = max(net[1] for net in nets) > min(net[2] for net in nets)
    spread = None
    if len(nets) >= rules.fewest_rounds:
        spread = median_interval(estimates, rules.confidence)
    if spread is None:
        spread = (statistics.median(estimates), lows, highs)
    return Net(*spread, samples, flagged or disagree, len(nets))


class Absent(NotARun):
    """A run file that is missing or empty: what a host that never ran leaves."""


def nets_of(output, rules):
    """Each test's Net and title from a parsed benchmk-ns output."""
    if not isinstance(output, dict) or not isinstance(output.get("benchmarks"), list):
        raise NotARun("it has no list of benchmarks")
    repetitions, aggregates, titles = {}, set(), {}
    for benchmark in output["benchmarks"]:
        if not isinstance(benchmark, dict):
            raise NotARun("a benchmark is not an object")
        test = net_test(benchmark)
        if test is None:
            continue
        if isinstance(benchmark.get("label"), str) and benchmark["label"]:
            titles.setdefault(test, clean(benchmark["label"]))
        if benchmark.get("run_type") == "aggregate":
            aggregates.add(test)
        else:
            repetitions.setdefault(test, []).append(benchmark)
    if not repetitions:
        if aggregates:
            raise NotARun("it holds only the aggregates of its repetitions: run it again "
                          "without --benchmark_report_aggregates_only")
        raise NotARun("it holds no net benchmark (TestNN/net) of benchmk-ns")
    nets = {test: combine(test, repetitions[test], rules) for test in TESTS if test in repetitions}
    return nets, titles


def _json_integer(text):
    # An integer of thousands of digits is no figure of a run: a float (infinite)
    # is refused where a figure is read, where int() would refuse it mid-parse.
    return int(text) if len(text) <= 30 else float(text)


def read_run(path):
    """The Run in the file at path; NotARun with a one-line reason for anything else,
    Absent for a file that is missing or empty."""
    from .rules import rules_of
    try:
        # Read to one byte beyond the limit: a pipe has no size to ask for.
        with open(path, "rb") as file:
            data = file.read(LARGEST_RUN + 1)
        if len(data) > LARGEST_RUN:
            raise NotARun(f"larger than {LARGEST_RUN // (1024 * 1024)} MB, "
                          "far more than any benchmk-ns run")
        if not data.strip():
            raise Absent("empty")
        # A host name that is not UTF-8 is still a host name.
        # Google Benchmark writes NaN where a statistic has none (the cv of a
        # zero); only the figures the chart uses must be finite.
        output = json.loads(data.decode("utf-8", errors="replace"), parse_int=_json_integer)
        del data
    except FileNotFoundError as error:
        raise Absent(error.strerror) from None
    except OSError as error:
        raise NotARun(error.strerror or str(error)) from None
    except RecursionError:
        raise NotARun("not a benchmk-ns run: JSON nested too deep") from None
    except MemoryError:
        raise NotARun("not enough memory to read it") from None
    except ValueError as error:
        raise NotARun(f"not JSON ({shown(clean(str(error)), 80)})") from None
    if not isinstance(output, dict) or not isinstance(output.get("benchmarks"), list):
        raise NotARun("it has no list of benchmarks")
    context = output.get("context")
    context = context if isinstance(context, dict) else {}
    rules = rules_of(context)
    nets, titles = nets_of(output, rules)
    return Run(path, nets, titles, context, rules)


def labels(runs):
    """Each run's name in charts and tables: host, compiler and flags (LTO where used),
    or its file name where the context names none of them; the file name is added
    where two runs would share one."""
    names = []
    for run in runs:
        parts = [run.describe(key)[:60] for key in ("host_name", "compiler", "build_flags")]
        parts = [part for part in parts if part]
        if run.describe("lto") == "yes":
            parts.append("LTO")
        names.append(", ".join(parts) if parts else file_name(run.path))
    return [f"{name} ({file_name(run.path)})" if names.count(name) > 1 else name
            for name, run in zip(names, runs)]


def file_name(path):
    return clean(os.path.basename(path).encode("utf-8", "surrogateescape")
                 .decode("utf-8", "replace"))


def letter(index):
    """A run's letter: A for the first, B for the second, ..., then R27, R28, ..."""
    return chr(ord("A") + index) if index < 26 else f"R{index + 1}"
