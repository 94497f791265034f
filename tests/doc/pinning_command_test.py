#!/usr/bin/env python3
"""The guides pin a run to a CPU the shell may use, and to the last of them.

Every command block of the guides that pins with `taskset -c` pins to "$cpu",
and holds the one command that sets it. That command, taken from the guides,
runs in a POSIX shell under sets of allowed CPUs with ranges and gaps, and
must print the last CPU of each set. Exits 77 (skipped) without taskset or
without CPUs 0 to 4 to choose from.

usage: pinning_command_test.py GUIDE.md...
"""
import os
import re
import shutil
import subprocess
import sys

from guide_blocks import code_blocks

SKIPPED = 77
# The allowed set as taskset -c takes it, and the CPU the guide must pick.
CASES = [("3,4", "4"), ("0-2,4", "4"), ("1-3", "3"), ("0,2-3", "3"), ("2", "2")]
NEEDED = set(range(5))
# cpu=$( ... ), with one level of parentheses inside.
DEFINITION = re.compile(r"cpu=\$\((?:[^()]|\([^()]*\))*\)")


def failures_in_guides(guides):
    """The definitions found, and every pinning command that does not use it."""
    definitions, failures = set(), []
    for guide in guides:
        for block in code_blocks(guide):
            text = "\n".join(block)
            if "taskset -c" not in text:
                continue
            found = DEFINITION.findall(text)
            definitions.update(found)
            if not found:
                failures.append(f"{guide}: pins without choosing the CPU: {block[0]}")
            for line in block:
                for pin in re.findall(r"taskset -c \S+", line):
                    if pin != 'taskset -c "$cpu"':
                        failures.append(f"{guide}: pins to another CPU: {pin}")
    if len(definitions) != 1:
        failures.append(f"the guides choose the CPU in {len(definitions)} ways: {sorted(definitions)}")
    return definitions, failures


def main():
    guides = sys.argv[1:]
    definitions, failures = failures_in_guides(guides)
    if failures:
        print("\n".join(failures))
        return 1
    if shutil.which("taskset") is None:
        print("skipped: taskset (util-linux) is not installed")
        return SKIPPED
    allowed = os.sched_getaffinity(0)
    if not NEEDED <= allowed:
        print(f"skipped: the cases need CPUs 0 to 4; this process may use {sorted(allowed)}")
        return SKIPPED
    (definition,) = definitions
    for cpus, expected in CASES:
        run = subprocess.run(["taskset", "-c", cpus, "sh", "-c", definition + '; printf "%s\\n" "$cpu"'],
                             capture_output=True, text=True, check=False)
        if run.returncode != 0 or run.stdout != expected + "\n":
            failures.append(f"allowed {cpus}: {definition} gave {run.stdout.strip()!r} "
                            f"(status {run.returncode}, {run.stderr.strip()!r}), not {expected}")
    print("\n".join(failures) or f"{definition}: the last allowed CPU in {len(CASES)} sets")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
