#!/usr/bin/env python3
"""Nothing but the loops inside a timed stretch, as a system-call trace shows.

Traces a whole run of the seamed program whose real-time clock is read by a
system call of its own ("visible-clock"), and checks that
- the run reads the clock exactly 38 times for its stamps, after its first
  line (what runs before it, a sanitizer's run-time say, may read it too);
- between the first and the last stamp of each test the program makes no
  system call but the clock reads themselves (test 11 has two stamps, the
  others three);
- nothing is opened once the report has begun, and no zone file ever: the
  program reads only the clock.
Exits 77 (skipped) when strace is missing or cannot trace here, when the
program runs under an emulator, whose own calls would fill the trace, and
when the build has no system call of its own for the clock (the scenario
then ends with 77 and says so).

usage: stretch_trace_test.py SEAMED_PROGRAM [--emulator=WORD ...]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
STAMPS_PER_TEST = [3] * 10 + [2] + [3] * 2
CALL = re.compile(r"^(?:\d+\s+)?([a-z_0-9]+)\(")


def calls_of(trace):
    """The system calls of a trace in order, without signal or exit notes."""
    names = []
    for line in trace.splitlines():
        match = CALL.match(line)
        if match:
            names.append((match.group(1), line))
    return names


def main():
    emulator = [a.partition("=")[2] for a in sys.argv[2:] if a.startswith("--emulator=")]
    if emulator:
        print(f"the program runs under an emulator ({' '.join(emulator)}): its system calls "
              "are the emulator's, so the stretches are not traced")
        return SKIPPED
    strace = shutil.which("strace")
    if strace is None:
        print("strace is not installed: the stretches are not traced")
        return SKIPPED
    with tempfile.TemporaryDirectory() as scratch:
        trace_path = os.path.join(scratch, "trace")
        run = subprocess.run([strace, "-f", "-qq", "-o", trace_path, sys.argv[1], "visible-clock"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if not os.path.exists(trace_path) or "ptrace" in run.stderr:
            print(f"strace cannot trace here: {run.stderr.strip()}")
            return SKIPPED
        if run.returncode == SKIPPED:
            print(f"the program has no visible clock: {run.stderr.strip()}")
            return SKIPPED
        with open(trace_path) as trace:
            calls = calls_of(trace.read())
    if run.returncode != 0:
        print(f"the traced run ended with {run.returncode}: {run.stderr}")
        return 1

    failures = []
    clock = [i for i, (name, _) in enumerate(calls) if name == "clock_gettime"]
    first_line = next(i for i, (name, line) in enumerate(calls) if name == "write" and line.split("(", 1)[1].startswith("1,"))
    stamps = [i for i in clock if i > first_line]
    if len(stamps) != sum(STAMPS_PER_TEST):
        failures.append(f"{len(stamps)} time-of-day readings, not {sum(STAMPS_PER_TEST)}")
    opened = [line for name, line in calls[first_line:] if name in ("open", "openat")]
    if opened:
        failures.append(f"files opened during the report: {opened[:3]}")
    zone = [line for name, line in calls if name in ("open", "openat")
            and ("zoneinfo" in line or "localtime" in line)]
    if zone:
        failures.append(f"a zone file opened: {zone[:2]}")

    at = 0
    for test, count in enumerate(STAMPS_PER_TEST, 1):
        framing = stamps[at:at + count]
        at += count
        if len(framing) < count:
            break
        inside = [line for i, (name, line) in enumerate(calls)
                  if framing[0] < i < framing[-1] and i not in framing]
        if inside:
            failures.append(f"test {test}: {len(inside)} other calls inside its stretches, "
                            f"first {inside[0]}")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{len(stamps)} stamps, {len(calls)} calls traced; nothing else inside the stretches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
