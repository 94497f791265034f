#!/usr/bin/python3
"""benchmk-chart: the net times of benchmk-ns runs, side by side.

Reads the JSON outputs of one or more benchmk-ns runs (--benchmark_out=FILE,
or --benchmark_format=json on standard output), takes the net time per
iteration of each of the thirteen tests (the median where the run has
repetitions), and writes
- an SVG chart (a PNG when its name ends in .png): one group of bars per
  test, Test01 to Test13, one bar per run, each run labelled by its context
  (host and compiler) or its file name;
- on standard output, a Markdown table of the same figures with each run's
  ratio to the first.

Exit status: 0 done; 1 a file that cannot be read or is not the JSON output
of benchmk-ns, or a chart that cannot be written.
"""
import argparse
import json
import os
import statistics
import sys

TESTS = [f"Test{number:02d}" for number in range(1, 14)]
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class NotARun(Exception):
    """A file that is not the JSON output of a benchmk-ns run."""


def net_test(name):
    """The test of a net benchmark's name ("Test07/net/iterations:400000/manual_time"), or None."""
    parts = name.split("/")
    if len(parts) >= 2 and parts[0] in TESTS and parts[1] == "net":
        return parts[0]
    return None


def net_times(output):
    """Each test's net time in ns: the median aggregate, else the median of the repetitions."""
    if not isinstance(output, dict) or not isinstance(output.get("benchmarks"), list):
        raise NotARun("it has no list of benchmarks")
    medians, repetitions = {}, {}
    for benchmark in output["benchmarks"]:
        if not isinstance(benchmark, dict):
            raise NotARun("a benchmark is not an object")
        test = net_test(str(benchmark.get("run_name", benchmark.get("name", ""))))
        if test is None:
            continue
        try:
            value = float(benchmark["real_time"]) * NANOSECONDS[benchmark.get("time_unit", "ns")]
        except (KeyError, TypeError, ValueError) as error:
            raise NotARun(f"{benchmark.get('name')}: no time ({error})") from None
        if benchmark.get("run_type") == "aggregate":
            if benchmark.get("aggregate_name") == "median":
                medians[test] = value
        else:
            repetitions.setdefault(test, []).append(value)
    times = {test: statistics.median(values) for test, values in repetitions.items()}
    times.update(medians)
    if not times:
        raise NotARun("it holds no net benchmark (TestNN/net) of benchmk-ns")
    return times


def run_label(output, path):
    """Host and compiler from the run's context; the file name when it names neither."""
    context = output.get("context", {}) if isinstance(output.get("context"), dict) else {}
    parts = [str(context[key]) for key in ("host_name", "compiler") if context.get(key)]
    return ", ".join(parts) if parts else os.path.basename(path)


def read_run(path):
    try:
        with open(path, encoding="utf-8") as file:
            output = json.load(file)
    except OSError as error:
        raise NotARun(error.strerror or str(error)) from None
    except (ValueError, UnicodeDecodeError) as error:
        raise NotARun(f"not JSON ({error})") from None
    times = net_times(output)  # checks the shape first
    return run_label(output, path), times


def distinct(labels, paths):
    """Labels made distinct by their file name where two runs share one."""
    return [f"{label} ({os.path.basename(path)})" if labels.count(label) > 1 else label
            for label, path in zip(labels, paths)]


def number(value):
    if value is None:
        return "–"
    text = f"{value:.2f}"
    return "0.00" if text == "-0.00" else text


def ratio(value, first):
    if value is None or first is None or first <= 0:
        return "–"
    return f"{value / first:.2f}"


def letter(index):
    return chr(ord("A") + index) if index < 26 else f"R{index + 1}"


def markdown_table(labels, runs):
    """Net ns per test and run (runs A, B, ... as the legend names them), then B / A, C / A, ..."""
    header = ["test"] + [f"{letter(i)}: {label} (ns)" for i, label in enumerate(labels)]
    header += [f"{letter(i)} / A" for i in range(1, len(labels))]
    lines = ["| " + " | ".join(header) + " |", "|---|" + "---:|" * (len(header) - 1)]
    for test in TESTS:
        values = [run.get(test) for run in runs]
        cells = [test] + [number(v) for v in values] + [ratio(v, values[0]) for v in values[1:]]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def draw(labels, runs, path, logarithmic):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot

    # Text as text, not as outlines, and the same bytes for the same runs.
    matplotlib.rcParams["svg.fonttype"] = "none"
    matplotlib.rcParams["svg.hashsalt"] = "benchmk-chart"
    figure, axes = pyplot.subplots(figsize=(12, 5.5))
    width = 0.8 / len(runs)
    for index, (label, run) in enumerate(zip(labels, runs)):
        positions, heights = [], []
        for place, test in enumerate(TESTS):
            value = run.get(test)
            # A logarithmic axis has no place for a net time of 0 or below.
            at = place - 0.4 + width * (index + 0.5)
            if value is not None and (value > 0 or not logarithmic):
                positions.append(at)
                heights.append(value)
            elif value is not None:
                axes.annotate("≤0", (at, 0.01), xycoords=("data", "axes fraction"),
                              ha="center", fontsize="x-small")
        axes.bar(positions, heights, width, label=f"{letter(index)}: {label}")
    axes.set_xticks(range(len(TESTS)))
    axes.set_xticklabels(TESTS)
    if logarithmic:
        axes.set_yscale("log")
    else:
        axes.axhline(0, color="black", linewidth=0.6)
    axes.set_ylabel("net time per iteration (ns" + (", logarithmic)" if logarithmic else ")"))
    axes.set_title("benchmk-ns: net time of each test, one bar per run")
    axes.grid(axis="y", which="both", linewidth=0.3)
    axes.set_axisbelow(True)
    axes.legend(loc="upper left", fontsize="small")
    figure.tight_layout()
    # SVG, or PNG when the name asks for it.
    if path.lower().endswith(".png"):
        figure.savefig(path, format="png", dpi=100)
    else:
        figure.savefig(path, format="svg", metadata={"Date": None})
    pyplot.close(figure)


def main(arguments):
    parser = argparse.ArgumentParser(
        prog="benchmk-chart",
        description="Net time per iteration of each benchmk test, for one or more benchmk-ns "
                    "JSON runs: an SVG bar chart, and a Markdown table on standard output.")
    parser.add_argument("runs", nargs="+", metavar="RUN.json",
                        help="JSON output of benchmk-ns (--benchmark_out=RUN.json)")
    parser.add_argument("-o", "--output", default="benchmk-chart.svg", metavar="CHART.svg",
                        help="the SVG to write, or a PNG if the name ends in .png "
                             "(default: benchmk-chart.svg)")
    parser.add_argument("--log", action="store_true", help="a logarithmic time axis")
    options = parser.parse_args(arguments)

    labels, runs = [], []
    for path in options.runs:
        try:
            label, times = read_run(path)
        except NotARun as reason:
            print(f"benchmk-chart: {path}: not a benchmk-ns JSON run: {reason}", file=sys.stderr)
            return 1
        labels.append(label)
        runs.append(times)
    labels = distinct(labels, options.runs)
    try:
        draw(labels, runs, options.output, options.log)
    except ImportError as error:
        print(f"benchmk-chart: matplotlib is needed ({error})", file=sys.stderr)
        return 1
    except OSError as error:
        print(f"benchmk-chart: {options.output}: {error.strerror or error}", file=sys.stderr)
        return 1
    try:
        sys.stdout.write(markdown_table(labels, runs))
        sys.stdout.flush()
    except OSError as error:
        print(f"benchmk-chart: standard output: {error.strerror or error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
