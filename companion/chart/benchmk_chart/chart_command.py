"""benchmk-chart: benchmk-ns runs compared, test by test, with verdicts.

Reads the JSON outputs of one or more benchmk-ns runs and writes
- on standard output, a summary line for each run after the first and a
  Markdown table: each test's net time per iteration in each run with its
  interval, and for each later run its change against the first (a ratio,
  or a difference in ns where the first net is too close to zero) with its
  interval and a verdict (faster, slower, same, unknown);
- a chart (SVG, PNG or PDF, by the name's suffix);
- with --html, one self-contained HTML page of the runs' contexts, the table
  and the chart; with --export-json and --export-csv, the comparison as data.

Exit status: 0 done; 1 a file that cannot be read or is not a benchmk-ns run,
an output that cannot be written, or no matplotlib; 2 a wrong option or
output; 3 done, but a test fails --fail-above; 4 done, but a run named was
missing or empty and was left out. Every output file is written whole or not
at all, and all of them or none.
"""
import argparse
import importlib.util
import sys

from .compare import beyond, comparisons
from .options import add_output_options, command_status, positive_number
from .outputs import Refusal, check_outputs, printable
from .report import render_outputs
from .rules import differing_rules
from .runs import Absent, NotARun, read_run

PROGRAM = "benchmk-chart"
LEFT_OUT = 4
GATE_FAILED = 3


def _parser():
    parser = argparse.ArgumentParser(
        prog=PROGRAM,
        description="benchmk-ns runs compared, test by test: on standard output a summary "
                    "line and a Markdown table (nets with their intervals, each later run's "
                    "change against the first and its verdict), a chart, and with --html a "
                    "page of both. The intervals are the 95 % intervals benchmk-ns gives (each "
                    "run's context names the rules it was measured by).")
    parser.add_argument("runs", nargs="+", metavar="RUN.json",
                        help="JSON output of benchmk-ns (--benchmark_out=RUN.json); the first "
                             "is the one the others are compared with")
    add_output_options(parser, "benchmk-chart.svg")
    parser.add_argument("--fail-above", type=positive_number, metavar="RATIO",
                        help="end with status 3 when a test of a later run is slower than the "
                             "first with its net above RATIO times the first's (1.10: 10 %% "
                             "slower), or unknown")
    parser.add_argument("--log", action="store_true",
                        help="accepted for older scripts; every test has its own scale")
    # Options of older versions whose numbers are now the runs' own rules.
    for option in ("--noise", "--resolution"):
        parser.add_argument(option, help=argparse.SUPPRESS)
    return parser


def options_of(arguments):
    """The options; a Refusal (status 2) for an option whose number is now a rule."""
    options = _parser().parse_args(arguments)
    for option, value in (("--noise", options.noise), ("--resolution", options.resolution)):
        if value is not None:
            raise Refusal(f"{option} is no more: the noise margin and threshold of a comparison "
                          "are the rules of the first run's context (rule_noise_margin, "
                          "rule_threshold_ns)", 2)
    if options.output is None and not (options.html or options.export_json
                                       or options.export_csv):
        options.output = "benchmk-chart.svg"
    return options


def _no_matplotlib():
    return Refusal(f"{sys.executable} has no matplotlib: run benchmk-chart with /usr/bin/python3 "
                   "and Debian's python3-matplotlib, or install matplotlib for this Python")


def read_runs(paths, say):
    """The Runs of the files; a missing or empty file after the first is named through
    say and left out. Returns the runs and the paths left out."""
    runs, left_out = [], []
    for index, path in enumerate(paths):
        try:
            runs.append(read_run(path))
        except Absent as reason:
            if index == 0:
                raise Refusal(f"{printable(path)}: {reason}: the first run is the one the "
                              "others are compared with") from None
            say(f"{printable(path)}: {reason}, left out of the report")
            left_out.append(path)
        except NotARun as reason:
            raise Refusal(f"{printable(path)}: not a benchmk-ns JSON run: {reason}") from None
    return runs, left_out


def run(options, say):
    """The outputs; the status."""
    check_outputs([("-o", options.output), ("--html", options.html),
                   ("--export-json", options.export_json),
                   ("--export-csv", options.export_csv)], options.runs)
    drawn = options.output is not None or options.html is not None
    # Found, not imported: the files are read before it takes its memory.
    if drawn and importlib.util.find_spec("matplotlib") is None:
        raise _no_matplotlib()
    runs, left_out = read_runs(options.runs, say)
    for line in differing_rules(runs, lambda each: printable(each.path)):
        say(f"warning: {line}")
    compared = comparisons(runs)
    notes = [f"{printable(path)} was missing or empty, and is left out." for path in left_out]
    try:
        report = render_outputs(runs, compared, options, notes)
    except ImportError:
        raise _no_matplotlib() from None
    if options.fail_above is not None:
        lines = beyond(compared, report.titles, options.fail_above)
        lines += [f"{printable(path)} was left out: none of its tests passes the gate"
                  for path in left_out]
        for line in lines:
            say(line)
        if lines:
            return GATE_FAILED
    return LEFT_OUT if left_out else 0


def main(arguments):
    return command_status(PROGRAM, lambda say: run(options_of(arguments), say))
