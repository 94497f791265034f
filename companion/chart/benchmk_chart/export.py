"""The comparison itself as data: JSON and CSV renderings of a report.

JSON: the runs (letter, name, file, each test's net with its interval,
rounds and unstable flag), the summary lines, and one entry per later run
and test: the mode, the change (ratio or difference in ns) with its
interval and threshold, and the verdict; a figure that is not known is null.
CSV: one line per run and test, the same fields, the first run's without a
change. Text from the files that a spreadsheet would take for a formula
(starting with =, +, -, @) is prefixed with an apostrophe.
"""
import csv
import io
import json
import math

from .runs import file_name

CSV_FIELDS = ["run", "name", "test", "title", "net_ns", "net_low_ns", "net_high_ns", "rounds",
              "unstable", "mode", "change", "change_low", "change_high", "threshold", "verdict"]


def _figure(value):
    return value if value is not None and math.isfinite(value) else None


def _net(net):
    if net is None:
        return None
    return {"estimate": _figure(net.estimate), "low": _figure(net.low),
            "high": _figure(net.high), "rounds": net.rounds, "unstable": bool(net.unstable)}


def _change(comparison):
    known = comparison is not None and comparison.estimate is not None
    return {"mode": comparison.mode if comparison is not None else None,
            "change": _figure(comparison.estimate) if known else None,
            "change_low": _figure(comparison.low) if known else None,
            "change_high": _figure(comparison.high) if known else None,
            "threshold": _figure(comparison.threshold)
            if comparison is not None and comparison.threshold is not None else None,
            "verdict": comparison.verdict if comparison is not None else "unknown"}


def as_json(report):
    runs = [{"run": report.letters[index], "name": report.names[index],
             "file": file_name(run.path),
             "nets": {row.test: _net(row.nets[index]) for row in report.rows}}
            for index, run in enumerate(report.runs)]
    compared = [dict({"run": report.letters[index + 1], "against": report.letters[0],
                      "test": row.test, "title": row.title}, **_change(row.changes[index]))
                for index in range(len(report.runs) - 1) for row in report.rows]
    document = {"summary": report.summary, "runs": runs, "comparisons": compared}
    return (json.dumps(document, indent=1, ensure_ascii=False, allow_nan=False) + "\n").encode()


def _text(value):
    return "'" + value if value[:1] in ("=", "+", "-", "@") else value


def as_csv(report):
    text = io.StringIO()
    writer = csv.DictWriter(text, CSV_FIELDS, lineterminator="\n")
    writer.writeheader()
    for index in range(len(report.runs)):
        for row in report.rows:
            net = _net(row.nets[index]) or {}
            line = {"run": report.letters[index], "name": _text(report.names[index]),
                    "test": row.test, "title": _text(row.title),
                    "net_ns": net.get("estimate"), "net_low_ns": net.get("low"),
                    "net_high_ns": net.get("high"), "rounds": net.get("rounds"),
                    "unstable": int(net["unstable"]) if net else None}
            if index > 0:
                line.update(_change(row.changes[index - 1]))
            writer.writerow({key: "" if value is None else value for key, value in line.items()})
    return text.getvalue().encode()
