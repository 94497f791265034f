"""benchmk-chart: benchmk-ns runs compared, test by test, with verdicts.

Reads the JSON outputs of one or more benchmk-ns runs and writes
- on standard output, a Markdown table: each test's net time per iteration in
  each run with its 95 % interval, and for each run after the first its ratio
  to the first with the ratio's interval and a verdict (faster, slower, same,
  below resolution);
- a chart (SVG, or PNG when its name ends in .png): one row per test with its
  title, each run's net with its interval as an error bar;
- with --html, one self-contained HTML page of the runs' contexts, the table
  and the chart.

Exit status: 0 done; 1 a file that cannot be read or is not a benchmk-ns run,
an output that cannot be written, or no matplotlib; 2 a wrong option; 3 done,
but a test is slower than --fail-above allows. Every output file is written
whole or not at all.
"""
import argparse
import importlib.util
import os
import sys
import tempfile

from .compare import NOISE, NOISE_NS, RESOLUTION_NS, beyond, comparisons
from .runs import NotARun, clean, labels, read_run

PROGRAM = "benchmk-chart"


class Refusal(Exception):
    """The one line benchmk-chart ends with, status 1."""


def _positive(text):
    value = float(text)
    if not value > 0 or value == float("inf"):
        raise ValueError(text)
    return value


def _not_negative(text):
    value = float(text)
    if not 0 <= value < float("inf"):
        raise ValueError(text)
    return value


_positive.__name__ = "positive number"
_not_negative.__name__ = "number of 0 or more"


def options_of(arguments):
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="benchmk-ns runs compared, test by test: a Markdown table on standard "
                    "output (nets with their 95 %% intervals, each run's ratio to the first "
                    "and its verdict), a chart, and with --html a page of both.")
    parser.add_argument("runs", nargs="+", metavar="RUN.json",
                        help="JSON output of benchmk-ns (--benchmark_out=RUN.json); the first "
                             "is the one the others are compared with")
    parser.add_argument("-o", "--output", metavar="CHART.svg",
                        help="the chart to write, a PNG if the name ends in .png (default: "
                             "benchmk-chart.svg, none when --html is given)")
    parser.add_argument("--html", metavar="PAGE.html",
                        help="also write one self-contained HTML page: contexts, table, chart")
    parser.add_argument("--fail-above", type=_positive, metavar="RATIO",
                        help="end with status 3 when a test of a run is slower than the first "
                             "run and its ratio is above RATIO (1.10: 10 %% slower)")
    parser.add_argument("--resolution", type=_not_negative, default=RESOLUTION_NS, metavar="NS",
                        help=f"nets below this are below resolution (default {RESOLUTION_NS:g})")
    parser.add_argument("--noise", type=_not_negative, default=NOISE, metavar="FRACTION",
                        help="the share two runs of one build may differ by beyond their "
                             f"intervals (default {NOISE:g}; at least {NOISE_NS:g} ns)")
    parser.add_argument("--log", action="store_true",
                        help="accepted for older scripts; every test has its own scale")
    options = parser.parse_args(arguments)
    if options.output is None and options.html is None:
        options.output = "benchmk-chart.svg"
    return options


def _printable(path):
    return clean(path.encode("utf-8", "surrogateescape").decode("utf-8", "replace"))


def _no_matplotlib():
    return Refusal(f"{sys.executable} has no matplotlib: run benchmk-chart with /usr/bin/python3 "
                   "and Debian's python3-matplotlib, or install matplotlib for this Python")


def _need_matplotlib():
    # Found, not imported: the files are read before it takes its memory.
    if importlib.util.find_spec("matplotlib") is None:
        raise _no_matplotlib()


class Output:
    """A file that holds its data whole, or is as it was: the data goes to a temporary
    file beside it, made before anything is written, and renamed at the end. A device
    or a pipe that exists already is written as it is."""

    def __init__(self, path):
        self.path, self.temporary, self.file = path, None, None
        try:
            if os.path.exists(path) and not os.path.isfile(path):
                self.file = open(path, "wb")
            else:
                handle, self.temporary = tempfile.mkstemp(
                    dir=os.path.dirname(os.path.abspath(path)), prefix=".benchmk-chart-",
                    suffix=".part")
                self.file = os.fdopen(handle, "wb")
        except OSError as error:
            self.discard()
            raise self._refusal(error) from None

    def _refusal(self, error):
        return Refusal(f"{_printable(self.path)}: {error.strerror or error}")

    def commit(self, data):
        try:
            self.file.write(data)
            self.file.close()
            if self.temporary is not None:
                mask = os.umask(0)
                os.umask(mask)
                os.chmod(self.temporary, 0o666 & ~mask)
                os.replace(self.temporary, self.path)
                self.temporary = None
        except OSError as error:
            self.discard()
            raise self._refusal(error) from None

    def discard(self):
        try:
            if self.file is not None:
                self.file.close()
        except OSError:
            pass
        if self.temporary is not None:
            try:
                os.unlink(self.temporary)
            except OSError:
                pass
            self.temporary = None


def _standard_output(text):
    try:
        sys.stdout.buffer.write(text.encode("utf-8"))
        sys.stdout.flush()
    except OSError as error:
        # Nothing more reaches it; the interpreter's own flush at exit must not complain.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        raise Refusal(f"standard output: {error.strerror or error}") from None


def run(options):
    """The table, chart and page; the lines of --fail-above, empty when none applies."""
    if sys.stdout is None:
        raise Refusal("standard output is closed")
    _need_matplotlib()
    runs = []
    for path in options.runs:
        try:
            runs.append(read_run(path))
        except NotARun as reason:
            raise Refusal(f"{_printable(path)}: not a benchmk-ns JSON run: {reason}") from None
    limits = {"resolution": options.resolution, "noise": options.noise, "noise_ns": NOISE_NS}
    names = labels(runs)
    compared = comparisons(runs, **limits)
    titles = {}
    for each in runs:
        for test, title in each.titles.items():
            titles.setdefault(test, title)

    from .figure import render
    from .page import page
    from .table import markdown
    contents = []
    try:
        if options.output is not None:
            image = "png" if options.output.lower().endswith(".png") else "svg"
            contents.append((options.output, render(runs, names, compared, titles,
                                                    options.resolution, image)))
        if options.html is not None:
            svg = render(runs, names, compared, titles, options.resolution, "svg")
            contents.append((options.html, page(runs, names, compared, titles, svg, limits)))
    except ImportError:
        raise _no_matplotlib() from None
    outputs = []
    try:
        # A file that cannot be made is found before the table is written.
        for path, _ in contents:
            outputs.append(Output(path))
        _standard_output(markdown(runs, names, compared, titles))
        for output, (_, data) in zip(outputs, contents):
            output.commit(data)
    finally:
        for output in outputs:
            output.discard()
    if options.fail_above is None:
        return []
    return beyond(runs, compared, titles, options.fail_above)


def _say(line):
    # print() with a closed standard error would write to standard output.
    if sys.stderr is not None:
        print(f"{PROGRAM}: {line}", file=sys.stderr)


def main(arguments):
    options = options_of(arguments)
    try:
        slower = run(options)
    except Refusal as reason:
        _say(reason)
        return 1
    except MemoryError:
        _say("not enough memory")
        return 1
    for line in slower:
        _say(line)
    return 3 if slower else 0

