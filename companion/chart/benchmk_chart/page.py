"""The HTML report: one self-contained page with each run's context, the table and the chart.

Nothing is loaded from anywhere: the style is in the page, the chart is inline
SVG, and the page's content security policy forbids every fetch and script.
Every text from the files is HTML-escaped; the chart's own text was escaped
by the SVG writer.
"""
import html
import re

from .compare import (BELOW, FASTER, SAME, SLOWER, letter, net_text, ratio_text,
                                   verdict_text)
from .runs import TESTS, file_name

CONTEXT = [("host", "host_name"), ("CPU", "cpu_model"), ("compiler", "compiler"),
           ("build type", "build_type"), ("flags", "build_flags"), ("LTO", "lto"),
           ("date", "date"), ("CPUs used", "cpus_allowed"), ("benchmk", "benchmk_version")]
STYLE = """
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; margin: 0.5em 0 1.5em; font-size: 0.9em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
td.number { text-align: right; white-space: nowrap; }
td.slower { background: #f8d7da; } td.faster { background: #d4edda; }
td.same { background: #eef; } td.below { background: #eee; color: #555; font-style: italic; }
p.note { max-width: 60em; }
svg { max-width: 100%; height: auto; }
"""
_PROLOGUE = re.compile(r"\A.*?(?=<svg)", re.DOTALL)


def _e(text):
    return html.escape(str(text), quote=True)


def _context_table(runs, names):
    head = "<tr><th>run</th><th>file</th>" + "".join(f"<th>{_e(label)}</th>"
                                                    for label, _ in CONTEXT) + "</tr>"
    rows = []
    for index, (run, name) in enumerate(zip(runs, names)):
        cells = [f"<td>{letter(index)}: {_e(name)}</td>", f"<td>{_e(file_name(run.path))}</td>"]
        cells += [f"<td>{_e(run.describe(key) or '–')}</td>" for _, key in CONTEXT]
        rows.append("<tr>" + "".join(cells) + "</tr>")
    return "<table id=\"runs\">" + head + "".join(rows) + "</table>"


def _verdict_class(verdict):
    return {SLOWER: "slower", FASTER: "faster", SAME: "same", BELOW: "below"}.get(verdict, "")


def _results_table(runs, compared, titles):
    head = ["test", "title"] + [f"{letter(i)} (ns)" for i in range(len(runs))]
    for index in range(1, len(runs)):
        head += [f"{letter(index)} / A", f"{letter(index)} verdict"]
    rows = ["<tr>" + "".join(f"<th>{_e(cell)}</th>" for cell in head) + "</tr>"]
    for test in TESTS:
        if not any(test in run.nets for run in runs):
            continue
        cells = [f"<td>{test}</td>", f"<td>{_e(titles.get(test, ''))}</td>"]
        cells += [f"<td class=\"number\">{_e(net_text(run.nets.get(test)))}</td>" for run in runs]
        for by_test in compared:
            comparison = by_test.get(test)
            verdict = verdict_text(comparison)
            cells.append(f"<td class=\"number\">{_e(ratio_text(comparison))}</td>")
            cells.append(f"<td class=\"verdict {_verdict_class(verdict)}\">{_e(verdict)}</td>")
        rows.append(f"<tr id=\"{test}\">" + "".join(cells) + "</tr>")
    return "<table id=\"results\">" + "".join(rows) + "</table>"


def page(runs, names, compared, titles, svg, limits):
    """The page as UTF-8 bytes; svg is the chart as matplotlib wrote it."""
    chart = _PROLOGUE.sub("", svg.decode("utf-8"), count=1)
    noise = (f"{limits['noise'] * 100:g} % or {limits['noise_ns']:g} ns, whichever is larger")
    parts = [
        "<!DOCTYPE html>",
        "<html lang=\"en\"><head><meta charset=\"utf-8\">",
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">",
        "<title>benchmk-ns runs compared</title>",
        f"<style>{STYLE}</style></head><body>",
        "<h1>benchmk-ns runs compared</h1>",
        "<h2>Runs</h2>",
        _context_table(runs, names),
        "<h2>Net time per iteration</h2>",
        "<p class=\"note\">Each figure is a test's net time per iteration in ns, lower is "
        "faster, with its 95 % interval in brackets. Each run after the first is compared "
        "with run A: its ratio to A with the ratio's interval, and a verdict. "
        "<b>slower</b> or <b>faster</b>: the whole interval of the ratio lies beyond the noise "
        f"of two runs ({_e(noise)}); <b>same</b>: it does not; <b>below resolution</b>: a net "
        f"is below {limits['resolution']:g} ns or its interval reaches zero, so a ratio would "
        "mean nothing.</p>",
        _results_table(runs, compared, titles),
        "<h2>Chart</h2>",
        f"<div id=\"chart\">{chart}</div>",
        "</body></html>",
        "",
    ]
    return "\n".join(parts).encode("utf-8")
