"""The report of runs compared: one model that every output renders.

The model (Report) is a summary line for each run after the first and a row
of cells for each test: its number and title, each run's net text, and for
each later run its change text ("1.11 [1.07, 1.14]", "+0.12 ns [0.08, 0.15]")
and verdict text ("1.11 times slower", "slower by 0.12 ns [0.08, 0.15]").
The Markdown table (table.py), the HTML page (page.py), the chart
(figure.py) and the exports (export.py) only render it.

benchmk-chart and benchmk-compare make their outputs with one call:

    render_outputs(runs, comparisons, options, notes=())

runs         the Runs (runs.py) in order, the first the one compared with;
comparisons  for each run after the first, a dict test -> Comparison
             (compare.py: .mode "ratio" or "difference" or None; .estimate,
             .low, .high of the change, B / A or B - A in ns, None when not
             known; .threshold in the mode's unit or None; .verdict one of
             "faster", "slower", "same", "unknown"), as compare.comparisons
             gives; the report takes the verdicts as they are;
options      an object with .output (chart: .svg, .png or .pdf), .html,
             .export_json and .export_csv, each a path or None;
notes        lines the page shows above the table (runs left out, say).

It writes the Markdown table on standard output and every named file, each
to a temporary file beside it that is renamed only when all of them are
complete, and raises outputs.Refusal with one line when anything cannot be
written (no file named is then changed); it returns the Report.
outputs.check_outputs([(option, path), ...], input paths) refuses, before
any work, a chart name that is not .svg, .png or .pdf and an output that
names an input or another output (Refusal, status 2); and Run(path, nets, titles,
context, rules) with Net(estimate, low, high, samples, unstable, rounds)
(runs.py) makes a run of figures measured elsewhere.
"""
import math

from .compare import FASTER, RATIO, SAME, SLOWER, UNKNOWN
from .runs import TESTS, labels, letter

NO_FIGURE = "–"


def number(value):
    """A figure in ns or a ratio as shown: two decimals ("-0.00" as "0.00")."""
    if not math.isfinite(value):
        return NO_FIGURE
    text = f"{value:.2f}" if abs(value) < 1e7 else f"{value:.3e}"
    return "0.00" if text == "-0.00" else text


def signed(value):
    text = number(value)
    return text if text.startswith("-") or text == "0.00" else "+" + text


def net_text(net):
    """"2.35 [2.30, 2.41]", with "unstable" where the run flagged it."""
    if net is None:
        return "not run"
    text = f"{number(net.estimate)} [{number(net.low)}, {number(net.high)}]"
    return text + " unstable" if net.unstable else text


def _known(comparison):
    return (comparison is not None and comparison.estimate is not None
            and all(math.isfinite(v) for v in (comparison.estimate, comparison.low,
                                                 comparison.high)))


def change_text(comparison):
    """The change with its interval: "1.11 [1.07, 1.14]" or "+0.12 ns [0.08, 0.15]"."""
    if not _known(comparison):
        return NO_FIGURE
    if comparison.mode == RATIO:
        return (f"{number(comparison.estimate)} [{number(comparison.low)}, "
                f"{number(comparison.high)}]")
    return (f"{signed(comparison.estimate)} ns [{number(comparison.low)}, "
            f"{number(comparison.high)}]")


def verdict_text(comparison):
    """"1.11 times slower", "2.30 times faster", "slower by 0.12 ns [0.08, 0.15]",
    "same", "unknown"."""
    if comparison is None:
        return UNKNOWN
    verdict = comparison.verdict
    if verdict not in (SLOWER, FASTER) or not _known(comparison):
        return verdict if verdict in (SAME, SLOWER, FASTER) else UNKNOWN
    if comparison.mode == RATIO:
        times = comparison.estimate if verdict == SLOWER else 1 / comparison.estimate
        return f"{number(times)} times {verdict}"
    if verdict == SLOWER:
        return (f"slower by {number(comparison.estimate)} ns [{number(comparison.low)}, "
                f"{number(comparison.high)}]")
    return (f"faster by {number(-comparison.estimate)} ns [{number(-comparison.high)}, "
            f"{number(-comparison.low)}]")


class Row:
    """One test: its cells, and the figures they were made of."""

    def __init__(self, test, title, nets, changes):
        self.test, self.title, self.nets, self.changes = test, title, nets, changes
        self.net_texts = [net_text(net) for net in nets]
        self.change_texts = [change_text(change) for change in changes]
        self.verdicts = [UNKNOWN if change is None else change.verdict for change in changes]
        self.verdict_texts = [verdict_text(change) for change in changes]

    @property
    def number(self):
        return self.test[4:]


class Report:
    """Runs compared: their letters and names, a summary line per later run, a row per test."""

    def __init__(self, runs, comparisons, notes=()):
        self.runs, self.comparisons, self.notes = runs, comparisons, list(notes)
        self.letters = [letter(index) for index in range(len(runs))]
        self.names = labels(runs)
        self.titles = {}
        for run in runs:
            for test, title in run.titles.items():
                self.titles.setdefault(test, title)
        tests = [test for test in TESTS if any(test in run.nets for run in runs)]
        self.rows = [Row(test, self.titles.get(test, ""), [run.nets.get(test) for run in runs],
                         [by_test.get(test) for by_test in comparisons]) for test in tests]
        self.summary = [self._summary(index) for index in range(1, len(runs))] or [
            f"A: {len(self.rows)} tests, no other run to compare with"]

    def _summary(self, index):
        """"B: test 13 2.30 times faster, 9 slower, 3 the same": a test named where it is
        the only one of its verdict, else the count."""
        parts = []
        for verdict, word in ((FASTER, None), (SLOWER, None), (SAME, "the same"),
                              (UNKNOWN, None)):
            rows = [row for row in self.rows if row.verdicts[index - 1] == verdict]
            if len(rows) == 1:
                parts.append(f"test {rows[0].number} {rows[0].verdict_texts[index - 1]}")
            elif rows:
                parts.append(f"{len(rows)} {word or verdict}")
        return f"{self.letters[index]}: " + ", ".join(parts)

    def run_heading(self, index):
        return f"{self.letters[index]}: {self.names[index]}"


def render_outputs(runs, comparisons, options, notes=()):
    """The table on standard output and every file options name; see the module's text."""
    from .outputs import write_all
    report = Report(runs, comparisons, notes)
    files = []
    if getattr(options, "output", None) is not None:
        files.append((options.output, lambda: _chart(report, options.output)))
    if getattr(options, "html", None) is not None:
        files.append((options.html, lambda: _page(report)))
    if getattr(options, "export_json", None) is not None:
        from .export import as_json
        files.append((options.export_json, lambda: as_json(report)))
    if getattr(options, "export_csv", None) is not None:
        from .export import as_csv
        files.append((options.export_csv, lambda: as_csv(report)))
    from .table import markdown
    write_all(markdown(report), files)
    return report


def _chart(report, path):
    from .outputs import chart_format
    return _drawn(report, chart_format(path), path)


def _page(report):
    from .page import page
    return page(report, _drawn(report, "svg", "the page's chart"))


def _drawn(report, image_format, what):
    """The chart's bytes; a Refusal in one line where matplotlib cannot draw it."""
    from .figure import render
    from .outputs import Refusal, printable
    from .runs import shown
    try:
        return render(report, image_format)
    except (ValueError, OverflowError, RuntimeError) as error:
        raise Refusal(f"{printable(what)}: the chart cannot be drawn: "
                      f"{shown(str(error), 100)}") from None
