"""The Markdown table of a report: its summary lines, then one row per test."""
import re

# Characters that would make text from a file into Markdown (a cell's end,
# emphasis, a link, HTML, an entity): each is escaped with a backslash.
_MARKDOWN = re.compile(r"([\\`*_\[\]<>|&~#!$])")


def escape(text):
    return _MARKDOWN.sub(r"\\\1", text)


def markdown(report):
    """The summary lines, a blank line, and the table: each run's net (ns) with its
    interval, then for each run after the first its change and verdict."""
    count = len(report.runs)
    header = ["test", "title"]
    header += [f"{escape(report.run_heading(i))} (ns)" for i in range(count)]
    for index in range(1, count):
        letter = report.letters[index]
        header += [f"{letter} against A", f"{letter} verdict"]
    lines = list(report.summary) + [""]
    lines += ["| " + " | ".join(header) + " |",
              "|---|---|" + "---:|" * count + "---:|---|" * (count - 1)]
    for row in report.rows:
        cells = [row.test, escape(row.title)] + row.net_texts
        for change, verdict in zip(row.change_texts, row.verdict_texts):
            cells += [change, verdict]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"
