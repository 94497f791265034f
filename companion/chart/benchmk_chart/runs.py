"""Reading benchmk-ns runs: each test's net with its 95 % interval, and the run's context.

A run is the JSON output of benchmk-ns (Google Benchmark's format). Every
TestNN/net result carries its estimate (net_ns), its interval (net_low_ns,
net_high_ns), its number of samples and whether it stayed unstable. A run with
repetitions is reduced to one net per test (see combine). A file made before
benchmk-ns gave intervals has only one time per repetition: with six or more
repetitions their median and its interval from order statistics stand in;
with fewer it is refused, since its figures carry no uncertainty.

Everything read from a file is data: text is decoded with replacement, and
characters that no output can carry (lone surrogates, control characters)
become U+FFFD here, once, so that no writer meets them.
"""
import json
import math
import os
import re
import statistics

TESTS = [f"Test{number:02d}" for number in range(1, 14)]
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
# A benchmk-ns run is tens of kilobytes, hundreds with many repetitions; a
# file beyond this is not one, and reading it whole could exhaust memory.
LARGEST_RUN = 64 * 1024 * 1024
# Fewest repetitions whose median has a 95 % interval from order statistics.
FEWEST_REPETITIONS = 6
INTERVAL = ("net_ns", "net_low_ns", "net_high_ns")
CONTEXT_KEYS = ("host_name", "cpu_model", "compiler", "build_type", "build_flags", "lto",
                "date", "cpus_allowed", "benchmk_version", "num_cpus", "mhz_per_cpu")
_UNWRITABLE = re.compile("[\x00-\x08\x0b-\x1f\x7f\ud800-\udfff]")


class NotARun(Exception):
    """A file that is not the JSON output of a benchmk-ns run."""


class Net:
    """One test's net time per iteration in ns, with its 95 % interval."""

    def __init__(self, estimate, low, high, samples=None, unstable=False):
        self.estimate, self.low, self.high = estimate, low, high
        self.samples, self.unstable = samples, unstable

    def scaled(self, factor):
        return Net(self.estimate * factor, self.low * factor, self.high * factor,
                   self.samples, self.unstable)


class Run:
    """One file: its nets by test, the tests' titles, its context and its name."""

    def __init__(self, path, nets, titles, context):
        self.path, self.nets, self.titles, self.context = path, nets, titles, context

    def describe(self, key):
        """A context value as display text, "" where the run does not give it."""
        value = self.context.get(key)
        if value is None or isinstance(value, (dict, list)):
            return ""
        return clean(str(value))


def clean(text):
    """Text from a file, safe for every output: unwritable characters become U+FFFD."""
    return _UNWRITABLE.sub("\ufffd", text.replace("\n", " ").replace("\t", " "))


def _finite(benchmark, key):
    value = benchmark.get(key)
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise NotARun(f"{_name(benchmark)}: {key} is not a number")
    value = float(value)
    if not math.isfinite(value):
        raise NotARun(f"{_name(benchmark)}: {key} is not a finite number")
    return value


def _name(benchmark):
    return clean(str(benchmark.get("name", "a benchmark")))[:120]


def net_test(benchmark):
    """The test of a net result (run_name "Test07/net/...", aggregates included), or None."""
    name = benchmark.get("run_name", benchmark.get("name"))
    if not isinstance(name, str):
        return None
    parts = name.split("/")
    if len(parts) >= 2 and parts[0] in TESTS and parts[1] == "net":
        return parts[0]
    return None


def median_interval(values):
    """The median of values and its distribution-free 95 % interval: order statistics
    x(k) and x(n+1-k), with k the largest that keeps P(Binomial(n, 1/2) < k) <= 2.5 %."""
    ordered = sorted(values)
    n = len(ordered)
    k, below = 0, 0.0
    while True:
        below_next = below + math.comb(n, k) / 2 ** n
        if below_next > 0.025:
            break
        below, k = below_next, k + 1
    # k order statistics lie outside on each side; k == 0 means no 95 % interval.
    if k == 0:
        return None
    return statistics.median(ordered), ordered[k - 1], ordered[n - k]


def combine(test, repetitions, aggregates):
    """One net from a test's results.

    With its own interval in every repetition: the median of the estimates,
    the medians of the low and of the high bounds, widened where six or more
    repetitions give their median a wider interval of its own (the spread from
    repetition to repetition is noise too). Only aggregates (the
    --benchmark_report_aggregates_only output): the median aggregate's counters,
    which are those medians. No counters at all (an older benchmk-ns): the
    median of six or more repetitions' times with its order-statistics interval.
    """
    with_interval = [r for r in repetitions if "net_ns" in r]
    if with_interval:
        nets = [[_finite(r, key) for key in INTERVAL] for r in with_interval]
        estimates = [net[0] for net in nets]
        estimate = statistics.median(estimates)
        low = statistics.median(net[1] for net in nets)
        high = statistics.median(net[2] for net in nets)
        spread = median_interval(estimates) if len(estimates) >= FEWEST_REPETITIONS else None
        if spread is not None:
            low, high = min(low, spread[1]), max(high, spread[2])
        samples = sum(_finite(r, "samples") for r in with_interval if "samples" in r) or None
        unstable = any(_finite(r, "unstable") >= 0.5 for r in with_interval if "unstable" in r)
        return _checked(test, Net(estimate, low, high, samples, unstable))
    median = aggregates.get("median")
    if median is not None and "net_ns" in median:
        estimate, low, high = (_finite(median, key) for key in INTERVAL)
        mean = aggregates.get("mean", {})
        unstable = "unstable" in mean and _finite(mean, "unstable") > 0
        return _checked(test, Net(estimate, low, high, None, unstable))
    if len(repetitions) < FEWEST_REPETITIONS:
        raise NotARun(f"{test} has no interval: the file predates benchmk-ns's intervals "
                      f"(net_low_ns, net_high_ns); run it again with this benchmk-ns, or with "
                      f"--benchmark_repetitions={FEWEST_REPETITIONS} or more")
    times = [_time(r) for r in repetitions]
    return _checked(test, Net(*median_interval(times), samples=len(times)))


def _time(benchmark):
    unit = benchmark.get("time_unit", "ns")
    if unit not in NANOSECONDS:
        raise NotARun(f"{_name(benchmark)}: unknown time unit")
    return _finite(benchmark, "real_time") * NANOSECONDS[unit]


def _checked(test, net):
    if not net.low <= net.estimate <= net.high:
        raise NotARun(f"{test}: its interval does not hold its estimate")
    return net


def nets_of(output):
    """Each test's Net and title from a parsed benchmk-ns output."""
    if not isinstance(output, dict) or not isinstance(output.get("benchmarks"), list):
        raise NotARun("it has no list of benchmarks")
    repetitions, aggregates, titles = {}, {}, {}
    for benchmark in output["benchmarks"]:
        if not isinstance(benchmark, dict):
            raise NotARun("a benchmark is not an object")
        test = net_test(benchmark)
        if test is None:
            continue
        if isinstance(benchmark.get("label"), str) and benchmark["label"]:
            titles.setdefault(test, clean(benchmark["label"]))
        if benchmark.get("run_type") == "aggregate":
            aggregates.setdefault(test, {})[str(benchmark.get("aggregate_name"))] = benchmark
        else:
            repetitions.setdefault(test, []).append(benchmark)
    if not repetitions and not aggregates:
        raise NotARun("it holds no net benchmark (TestNN/net) of benchmk-ns")
    nets = {test: combine(test, repetitions.get(test, []), aggregates.get(test, {}))
            for test in TESTS if test in repetitions or test in aggregates}
    return nets, titles


def read_run(path):
    """The Run in the file at path; NotARun with a one-line reason for anything else."""
    try:
        # Read to one byte beyond the limit: a pipe has no size to ask for.
        with open(path, "rb") as file:
            data = file.read(LARGEST_RUN + 1)
        if len(data) > LARGEST_RUN:
            raise NotARun(f"larger than {LARGEST_RUN // (1024 * 1024)} MB, "
                          "far more than any benchmk-ns run")
        # A host name that is not UTF-8 is still a host name.
        # Google Benchmark writes NaN where a statistic has none (the cv of a
        # zero); only the figures the chart uses must be finite.
        output = json.loads(data.decode("utf-8", errors="replace"))
        del data
    except OSError as error:
        raise NotARun(error.strerror or str(error)) from None
    except RecursionError:
        raise NotARun("not a benchmk-ns run: JSON nested too deep") from None
    except MemoryError:
        raise NotARun("not enough memory to read it") from None
    except ValueError as error:
        raise NotARun(f"not JSON ({clean(str(error))})") from None
    nets, titles = nets_of(output)
    context = output.get("context")
    return Run(path, nets, titles, context if isinstance(context, dict) else {})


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
