"""The Markdown table of runs on standard output: nets with intervals, ratios, verdicts."""
import re

from .compare import letter, net_text, ratio_text, verdict_text
from .runs import TESTS

# Characters that would make text from a file into Markdown (a cell's end,
# emphasis, a link, HTML, an entity): each is escaped with a backslash.
_MARKDOWN = re.compile(r"([\\`*_\[\]<>|&~#!$])")


def escape(text):
    return _MARKDOWN.sub(r"\\\1", text)


def markdown(runs, names, compared, titles):
    """One row per test: each run's net (ns) with its interval, then for each run
    after the first its ratio to the first with its interval and its verdict."""
    header = ["test", "title"]
    header += [f"{letter(i)}: {escape(name)} (ns)" for i, name in enumerate(names)]
    for index in range(1, len(runs)):
        header += [f"{letter(index)} / A", f"{letter(index)} verdict"]
    lines = ["| " + " | ".join(header) + " |",
             "|---|---|" + "---:|" * len(runs) + "---:|---|" * (len(runs) - 1)]
    for test in TESTS:
        if not any(test in run.nets for run in runs):
            continue
        cells = [test, escape(titles.get(test, ""))]
        cells += [net_text(run.nets.get(test)) for run in runs]
        for by_test in compared:
            cells += [ratio_text(by_test.get(test)), verdict_text(by_test.get(test))]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"
