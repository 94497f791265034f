"""The HTML report: one self-contained page with each run's context, the table and the chart.

Nothing is loaded from anywhere: the style is in the page, the chart is inline
SVG, and the page's content security policy forbids every fetch and script.
Every text from the files is HTML-escaped; the chart's own text was escaped
by the SVG writer.
"""
import html
import re

from .runs import file_name

CONTEXT = [("host", "host_name"), ("CPU", "cpu_model"), ("compiler", "compiler"),
           ("build type", "build_type"), ("flags", "build_flags"), ("LTO", "lto"),
           ("date", "date"), ("CPUs used", "cpus_allowed"), ("benchmk", "benchmk_version")]
STYLE = """
body { font-family: sans-serif; margin: 1.5em; color: #222; }
table { border-collapse: collapse; margin: 0.5em 0 1.5em; font-size: 0.9em; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
td.number { text-align: right; white-space: nowrap; }
td.slower { background: #f8d7da; } td.faster { background: #d4edda; }
td.same { background: #eef; } td.unknown { background: #eee; color: #555; font-style: italic; }
p.summary { font-weight: bold; margin: 0.2em 0; }
p.note { max-width: 60em; }
svg { max-width: 100%; height: auto; }
"""
_PROLOGUE = re.compile(r"\A.*?(?=<svg)", re.DOTALL)


def _e(text):
    return html.escape(str(text), quote=True)


def _context_table(report):
    head = "<tr><th>run</th><th>file</th>" + "".join(f"<th>{_e(label)}</th>"
                                                    for label, _ in CONTEXT) + "</tr>"
    rows = []
    for index, run in enumerate(report.runs):
        cells = [f"<td>{_e(report.run_heading(index))}</td>",
                 f"<td>{_e(file_name(run.path))}</td>"]
        cells += [f"<td>{_e(run.describe(key) or '–')}</td>" for _, key in CONTEXT]
        rows.append("<tr>" + "".join(cells) + "</tr>")
    return "<table id=\"runs\">" + head + "".join(rows) + "</table>"


def _results_table(report):
    head = ["test", "title"] + [f"{letter} (ns)" for letter in report.letters]
    for letter in report.letters[1:]:
        head += [f"{letter} against A", f"{letter} verdict"]
    rows = ["<tr>" + "".join(f"<th>{_e(cell)}</th>" for cell in head) + "</tr>"]
    for row in report.rows:
        cells = [f"<td>{_e(row.test)}</td>", f"<td>{_e(row.title)}</td>"]
        cells += [f"<td class=\"number\">{_e(text)}</td>" for text in row.net_texts]
        for change, verdict, text in zip(row.change_texts, row.verdicts, row.verdict_texts):
            cells.append(f"<td class=\"number\">{_e(change)}</td>")
            cells.append(f"<td class=\"verdict {_e(verdict)}\">{_e(text)}</td>")
        rows.append(f"<tr id=\"{_e(row.test)}\">" + "".join(cells) + "</tr>")
    return "<table id=\"results\">" + "".join(rows) + "</table>"


def _rule_note(report):
    rules = report.runs[0].rules
    return (f" The threshold is the larger of {rules.noise_margin * 100:g} % of A's net and "
            f"{rules.threshold_ns:g} ns (the rules of run A).")


def page(report, svg):
    """The page as UTF-8 bytes; svg is the chart as matplotlib wrote it."""
    chart = _PROLOGUE.sub("", svg.decode("utf-8"), count=1)
    confidence = report.runs[0].rules.confidence
    parts = [
        "<!DOCTYPE html>",
        "<html lang=\"en\"><head><meta charset=\"utf-8\">",
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\">",
        "<title>benchmk-ns runs compared</title>",
        f"<style>{STYLE}</style></head><body>",
        "<h1>benchmk-ns runs compared</h1>",
        "<div id=\"summary\">" + "".join(f"<p class=\"summary\">{_e(line)}</p>"
                                          for line in report.summary) + "</div>",
        "".join(f"<p class=\"note\">{_e(note)}</p>" for note in report.notes),
        "<h2>Runs</h2>",
        _context_table(report),
        "<h2>Net time per iteration</h2>",
        "<p class=\"note\">Each figure is a test's net time per iteration in ns, lower is "
        f"faster, with its {confidence * 100:g} % interval in brackets. Each run after the "
        "first is compared with run A: its ratio to A, or where A's net is too close to zero "
        "for a ratio its difference in ns, with the interval, and a verdict. "
        "<strong>slower</strong> or <strong>faster</strong>: the interval lies on that side and the change is "
        "beyond the threshold; <strong>unknown</strong>: a figure is missing, or the interval reaches "
        "beyond the threshold on both sides; <strong>same</strong>: otherwise."
        f"{_e(_rule_note(report))}</p>",
        _results_table(report),
        "<h2>Chart</h2>",
        f"<div id=\"chart\">{chart}</div>",
        "</body></html>",
        "",
    ]
    return "\n".join(parts).encode("utf-8")
