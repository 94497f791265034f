"""The chart of runs: one row per test, each run's net with its 95 % interval.

Every test has its own row and its own scale from zero, so that the tests
whose nets lie near zero are as readable as the slowest; runs are told apart
by colour and marker, named in the legend by host, compiler and flags, and
each run after the first carries its ratio to the first and its verdict.
"""
import io

from .compare import letter, number, resolved
from .runs import TESTS

COLOURS = ["#1f5fa8", "#d1495b", "#2e8540", "#8a5a00", "#6a3d9a", "#00798c", "#555555"]
MARKERS = ["o", "s", "D", "^", "v", "P", "X"]
AXIS_LABEL = "ns per iteration, lower is faster"


def literal(text):
    """Text that matplotlib shows as it is: a "$" would start mathematical notation."""
    return text.replace("\\", "\\\\").replace("$", r"\$")


def render(runs, names, compared, titles, resolution, image_format):
    """The chart as bytes, in "svg" or "png"."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as pyplot

    # Text as text, not as outlines, and the same bytes for the same runs.
    matplotlib.rcParams["svg.fonttype"] = "none"
    matplotlib.rcParams["svg.hashsalt"] = "benchmk-chart"
    matplotlib.rcParams["font.size"] = 9
    tests = [test for test in TESTS if any(test in run.nets for run in runs)]
    row = 0.24 * len(runs) + 0.32
    figure, panels = pyplot.subplots(len(tests), 1, figsize=(12, 1.6 + row * len(tests)),
                                     squeeze=False)
    for test, axes in zip(tests, panels[:, 0]):
        _panel(axes, test, runs, compared, titles, resolution)
    panels[-1, 0].set_xlabel(AXIS_LABEL + " (each test on its own scale; "
                             "bars: 95 % interval)")
    handles = [pyplot.Line2D([], [], color=COLOURS[i % len(COLOURS)],
                             marker=MARKERS[i % len(MARKERS)], linestyle="-",
                             label=literal(f"{letter(i)}: {name}"))
               for i, name in enumerate(names)]
    # Inches from the top: the title, then the legend with one line per run.
    height = 1.6 + row * len(tests) + 0.18 * len(runs)
    figure.set_size_inches(12, height)
    figure.suptitle("benchmk-ns: net time of each test, " + AXIS_LABEL, x=0.01, y=1 - 0.1 / height,
                    ha="left", va="top", fontsize="medium", fontweight="bold")
    figure.legend(handles=handles, loc="upper left", bbox_to_anchor=(0.005, 1 - 0.35 / height),
                  ncol=1, fontsize="small", frameon=False)
    figure.subplots_adjust(left=0.30, right=0.78, top=1 - (0.55 + 0.2 * len(runs)) / height,
                           bottom=0.7 / height, hspace=0.55)
    image = io.BytesIO()
    if image_format == "png":
        figure.savefig(image, format="png", dpi=100)
    else:
        figure.savefig(image, format="svg", metadata={"Date": None})
    pyplot.close(figure)
    return image.getvalue()


def _panel(axes, test, runs, compared, titles, resolution):
    count = len(runs)
    lows, highs, below = [0.0], [0.0], False
    for index, run in enumerate(runs):
        net = run.nets.get(test)
        place = count - 1 - index
        colour = COLOURS[index % len(COLOURS)]
        if net is None:
            axes.text(0, place, "  not in this run", va="center", fontsize="x-small",
                      color=colour)
            continue
        axes.errorbar([net.estimate], [place],
                      xerr=[[net.estimate - net.low], [net.high - net.estimate]],
                      fmt=MARKERS[index % len(MARKERS)], color=colour, capsize=3,
                      markersize=5, markerfacecolor="white" if net.unstable else colour)
        lows.append(net.low)
        highs.append(net.high)
        below = below or not resolved(net, resolution)
        note = f"{number(net.estimate)} ns" + (" unstable" if net.unstable else "")
        if index > 0:
            comparison = compared[index - 1].get(test)
            if comparison is not None and comparison.ratio is not None:
                note += (f"   {letter(index)}/A {comparison.ratio:.2f} "
                         f"[{comparison.low:.2f}, {comparison.high:.2f}] {comparison.verdict}")
        axes.annotate(note, (1.01, place), xycoords=("axes fraction", "data"), va="center",
                      fontsize="x-small", color=colour, annotation_clip=False)
    # A scale of at least the resolution: the nets near zero are shown as near
    # zero, not their noise magnified to the width of the row.
    low, high = min(lows), max(max(highs), resolution * 1.1, 0.1)
    margin = (high - low) * 0.06
    axes.set_xlim(low - (margin if low < 0 else 0), high + margin)
    if resolution > 0:
        axes.axvline(resolution, color="#888888", linewidth=0.8, linestyle=":")
    axes.set_ylim(-0.7, count - 0.3)
    axes.set_yticks([])
    axes.axvline(0, color="black", linewidth=0.6)
    axes.grid(axis="x", linewidth=0.3)
    axes.set_axisbelow(True)
    axes.tick_params(axis="x", labelsize="x-small", pad=1)
    title = titles.get(test, "")
    axes.text(-0.01, 0.5, literal(f"{test[4:]}  {title}" if title else test),
              transform=axes.transAxes, ha="right", va="center")
    if below:
        axes.set_facecolor("#f1f1f1")
        axes.text(-0.01, 0.05, f"below resolution ({resolution:g} ns, dotted): no ratio",
                  transform=axes.transAxes,
                  ha="right", va="bottom", fontsize="x-small", style="italic", color="#555555")
