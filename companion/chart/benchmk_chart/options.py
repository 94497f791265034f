"""The options benchmk-chart and benchmk-compare share: what they write, and the gate's ratio."""
import argparse
import math
import sys

from .outputs import Refusal
from .runs import shown


def positive_number(text):
    """A finite number above 0, or argparse's refusal with the value shown safely."""
    try:
        value = float(text)
    except ValueError:
        value = math.nan
    if not (value > 0 and math.isfinite(value)):
        raise argparse.ArgumentTypeError(f"not a positive number: {shown(text)}")
    return value


def add_output_options(parser, default_chart):
    """-o, --html, --export-json and --export-csv; `default_chart` says where the chart goes
    when none of them is given."""
    parser.add_argument("-o", "--output", metavar="CHART.svg",
                        help=f"the chart to write: .svg, .png or .pdf (default: "
                             f"{default_chart}, none when --html or an export is given)")
    parser.add_argument("--html", metavar="PAGE.html",
                        help="also write one self-contained HTML page: contexts, table, chart")
    parser.add_argument("--export-json", metavar="FILE",
                        help="also write the comparison as JSON: nets, changes, intervals, "
                             "verdicts")
    parser.add_argument("--export-csv", metavar="FILE",
                        help="also write the comparison as CSV, one line per run and test")


def saying(program):
    """The one-line writer of a command's standard error, `program: line`; nothing when
    standard error is closed (print() would write to standard output)."""
    def say(line):
        if sys.stderr is not None:
            print(f"{program}: {line}", file=sys.stderr, flush=True)
    return say


def command_status(program, work):
    """The exit status of `work(say)`: its own, or 1 or a Refusal's status with one line on
    standard error for what ends a run early."""
    say = saying(program)
    try:
        return work(say)
    except Refusal as reason:
        say(reason)
        return reason.status
    except MemoryError:
        say("not enough memory")
        return 1
    except ImportError:
        say(f"{sys.executable} has no matplotlib: run {program} with /usr/bin/python3 and "
            "Debian's python3-matplotlib")
        return 1
