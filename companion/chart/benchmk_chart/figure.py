"""The chart of a report: one panel per test, each run's net with its interval.

Every test has its own panel and its own scale from zero, so that the tests
whose nets lie near zero are as readable as the slowest; runs are told apart
by colour and marker, named in the legend by host, compiler and flags, and
each run after the first carries its change against the first and its
verdict. The figure is 9 inches wide, and a PNG is drawn at 100 dots per
inch: 900 pixels, at which its smallest text (8 points) is 11 pixels high.
Text from the files is shown as it is: no mathematical notation is parsed.
"""
import io
import math

from .compare import UNKNOWN

COLOURS = ["#1f5fa8", "#d1495b", "#2e8540", "#8a5a00", "#6a3d9a", "#00798c", "#555555"]
MARKERS = ["o", "s", "D", "^", "v", "P", "X"]
AXIS_LABEL = "ns per iteration, lower is faster"
WIDTH = 9.0
DPI = 100
SMALL = 8
# Inches: a panel's title and axis, and each run's row in it; the figure's
# head; the legend's line per run.
PANEL, ROW, HEAD, LEGEND_LINE = 0.62, 0.2, 0.5, 0.19
# The tallest figure drawn (32,000 pixels in a PNG, within what the image
# writer takes); beyond it the panels' rows are squeezed.
TALLEST = 320.0


def _colour(index):
    return COLOURS[index % len(COLOURS)]


def _finite(*values):
    return all(value is not None and math.isfinite(value) for value in values)


def render(report, image_format):
    """The chart as bytes, in "svg", "png" or "pdf"."""
    import matplotlib
    from matplotlib.figure import Figure
    from matplotlib.lines import Line2D

    count = len(report.runs)
    rows = report.rows
    legend = 0.3 + LEGEND_LINE * count
    panels_height = (PANEL + ROW * count) * max(1, len(rows))
    height = HEAD + legend + panels_height + 0.5
    squeeze = 1.0
    if height > TALLEST:
        squeeze = (TALLEST - HEAD - 0.5) / (legend + panels_height)
        height = TALLEST
    # Text as text, not as outlines, and the same bytes for the same report.
    style = {"svg.fonttype": "none", "svg.hashsalt": "benchmk-chart", "font.size": 10,
             "text.parse_math": False, "axes.formatter.use_mathtext": False,
             "pdf.fonttype": 42}
    with matplotlib.rc_context(style):
        figure = Figure(figsize=(WIDTH, height))
        top = 1 - (HEAD + legend * squeeze) / height
        bottom = 0.5 / height
        figure.subplots_adjust(left=0.03, right=0.55, top=top, bottom=bottom,
                               hspace=PANEL / (ROW * count + 0.01) * 0.9)
        axes_list = figure.subplots(max(1, len(rows)), 1, squeeze=False)[:, 0]
        for row, axes in zip(rows, axes_list):
            _panel(axes, row, report)
        axes_list[-1].set_xlabel(AXIS_LABEL + " (each test on its own scale; bars: "
                                 f"{_confidence(report)} intervals)", fontsize=SMALL)
        handles = [Line2D([], [], color=_colour(i), marker=MARKERS[i % len(MARKERS)],
                          linestyle="-", label=report.run_heading(i)) for i in range(count)]
        figure.suptitle("benchmk-ns: net time of each test, " + AXIS_LABEL, x=0.01,
                        y=1 - 0.12 / height, ha="left", va="top", fontweight="bold")
        figure.legend(handles=handles, loc="upper left", bbox_to_anchor=(0.005, 1 - HEAD / height),
                      ncol=1, fontsize=SMALL, frameon=False, borderaxespad=0,
                      labelspacing=0.3 * squeeze)
        image = io.BytesIO()
        if image_format == "png":
            figure.savefig(image, format="png", dpi=DPI)
        elif image_format == "pdf":
            figure.savefig(image, format="pdf", metadata={"CreationDate": None})
        else:
            figure.savefig(image, format="svg", metadata={"Date": None})
    return image.getvalue()


def _confidence(report):
    return f"{report.runs[0].rules.confidence * 100:g} %"


def _panel(axes, row, report):
    count = len(report.runs)
    bounds = [0.0]
    for index, net in enumerate(row.nets):
        place = count - 1 - index
        colour = _colour(index)
        note = f"{report.letters[index]}  "
        if net is None or not _finite(net.estimate, net.low, net.high):
            axes.text(0, place, "  not in this run", va="center", fontsize=SMALL, color=colour)
            continue
        axes.errorbar([net.estimate], [place],
                      xerr=[[net.estimate - net.low], [net.high - net.estimate]],
                      fmt=MARKERS[index % len(MARKERS)], color=colour, capsize=3,
                      markersize=5, markerfacecolor="white" if net.unstable else colour)
        bounds += [net.low, net.high]
        note += row.net_texts[index].replace("]", "] ns", 1)
        if index > 0:
            verdict = row.verdicts[index - 1]
            change = row.change_texts[index - 1]
            note += f"   {change}  {verdict}" if verdict != UNKNOWN else "   unknown"
        axes.annotate(note, (1.01, place), xycoords=("axes fraction", "data"), va="center",
                      fontsize=SMALL, color=colour, annotation_clip=False)
    low, high = min(bounds), max(max(bounds), 0.1)
    margin = (high - low) * 0.06
    axes.set_xlim(low - (margin if low < 0 else 0), high + margin)
    axes.set_ylim(-0.7, count - 0.3)
    axes.set_yticks([])
    axes.axvline(0, color="black", linewidth=0.6)
    axes.grid(axis="x", linewidth=0.3)
    axes.set_axisbelow(True)
    axes.tick_params(axis="x", labelsize=SMALL, pad=1)
    axes.set_title(f"{row.number}  {row.title}" if row.title else row.test, loc="left",
                   fontsize=10, pad=3)
