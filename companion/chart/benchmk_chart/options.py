"""The options benchmk-chart and benchmk-compare share: what they write, and the gate's ratio."""
import argparse
import math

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
