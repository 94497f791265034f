#!/usr/bin/env python3
"""The report as a real terminal shows it, at 80 and at 132 columns.

Runs the program in a detached tmux session on a private server and reads
the screen back. A line that fills the 80 columns exactly is followed by a
skipped row; on 132 columns nothing is skipped. Exits 77 (skipped) when tmux
is not installed.

    terminal_layout_test.py PROGRAM [--emulator=WORD ...]

A program built for another machine runs under the emulator whose command
words the --emulator options give, in order.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

SKIPPED = 77
ROWS = 40

TITLE = "    **** Geschwindigkeitstest ****        verschiedene Operationen"
RULE = "=" * 80
HEADING_1 = " " * 60 + "Laufzeit  Operation"
HEADING_2 = "Nr. Art der Rechnung                             Iteration    Sec     Microsec"
RESULT = re.compile(r"^ (\d\d) \S")

# Rows as tmux shows them (trailing spaces dropped): None stands for the
# thirteen result lines, one per row.
EXPECTED = {
    80: ["", "", TITLE, RULE, "", HEADING_1, HEADING_2, None, "status 0"],
    132: ["", TITLE, RULE, HEADING_1, HEADING_2, None, "status 0"],
}


def screen(tmux, command_words, width):
    server = [tmux, "-L", f"benchmk-terminal-{os.getpid()}-{width}", "-f", "/dev/null"]
    env = dict(os.environ)
    env.pop("TMUX", None)
    done = f"benchmk-done-{width}"
    command = (f"{' '.join(map(shlex.quote, command_words))}; echo status $?; "
               f"{' '.join(map(shlex.quote, server))} wait-for -S {done}; sleep 600")
    try:
        subprocess.run(server + ["new-session", "-d", "-x", str(width), "-y", str(ROWS), command],
                       env=env, check=True)
        subprocess.run(server + ["wait-for", done], env=env, check=True, timeout=600)
        shown = subprocess.run(server + ["capture-pane", "-p"], env=env, check=True,
                               capture_output=True, text=True).stdout
    finally:
        subprocess.run(server + ["kill-server"], env=env, stderr=subprocess.DEVNULL)
    return shown.split("\n")


def layout_faults(rows, expected):
    faults = []
    at = 0
    for want in expected:
        if want is None:
            numbers = []
            while at < len(rows) and RESULT.match(rows[at]):
                numbers.append(RESULT.match(rows[at]).group(1))
                at += 1
            if numbers != [f"{n:02d}" for n in range(1, 14)]:
                faults.append(f"result lines numbered {numbers}, wanted 01 to 13 on consecutive rows")
            continue
        got = rows[at] if at < len(rows) else "<no row>"
        if got != want:
            faults.append(f"row {at + 1}: {got!r}, wanted {want!r}")
        at += 1
    return faults


def main():
    emulator = [a.partition("=")[2] for a in sys.argv[1:] if a.startswith("--emulator=")]
    operands = [a for a in sys.argv[1:] if not a.startswith("--emulator=")]
    if len(operands) != 1:
        print("usage: terminal_layout_test.py PROGRAM [--emulator=WORD ...]", file=sys.stderr)
        return 2
    tmux = shutil.which("tmux")
    if tmux is None:
        print("tmux is not installed: terminal layout not tested")
        return SKIPPED
    failed = False
    for width, expected in EXPECTED.items():
        rows = screen(tmux, emulator + [os.path.abspath(operands[0])], width)
        faults = layout_faults(rows, expected)
        print(f"{width} columns: {'as expected' if not faults else 'WRONG'}")
        for fault in faults:
            print("  " + fault)
        if faults:
            print("  screen:\n" + "\n".join("  |" + row for row in rows))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
