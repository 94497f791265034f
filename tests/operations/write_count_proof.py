#!/usr/bin/env python3
"""Proof that every timed call does all its writes.

Runs the whole program, as shipped and as the seamed program, under callgrind
with data-access counting, one profile dump per stretch between two clock
reads, and checks for each of the 25 loops
that the calls of its body did at least the data writes that the body's steps
imply, times the loop's count. A build in which the optimiser dropped, merged or
hoisted a store fails here. It also checks that the run passed its self-checks
and that the work fields end as a complete run leaves them.

usage: write_count_proof.py VALGRIND SEAMED_PROGRAM PROGRAM [--emulator=WORD ...]

Exits 77 (skipped) when VALGRIND is not installed, and when the programs were
built for another machine (--emulator gives the command that runs them):
valgrind runs only programs of the machine it runs on, and under the emulator
it would count the emulator's writes.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

# (test, loop, iterations, fewest data writes per call) in the order the run
# performs the loops. The writes are those of the body's steps: a store or an
# in-place addition is one write, a service call writes its result at least once.
LOOPS = [
    (1, "Operation", 9_000_000, 2), (1, "Reference", 9_000_000, 1),
    (2, "Operation", 9_000_000, 2), (2, "Reference", 9_000_000, 1),
    (3, "Operation", 9_000_000, 2), (3, "Reference", 9_000_000, 1),
    (4, "Operation", 1_000_000, 11), (4, "Reference", 1_000_000, 1),
    (5, "Operation", 5_000_000, 2), (5, "Reference", 5_000_000, 1),
    (6, "Operation", 2_000_000, 2), (6, "Reference", 2_000_000, 1),
    # the addend's 3 bytes (two stores at the least), then the packed sum
    (7, "Operation", 400_000, 3), (7, "Reference", 400_000, 2),
    # the subscript, the scaled dividend, the quotient
    (8, "Operation", 100_000, 3), (8, "Reference", 100_000, 1),
    # the 4 characters, then the two spaces replaced
    (9, "Operation", 1_000_000, 3), (9, "Reference", 1_000_000, 1),
    # the cleared counter, the count, its limited move, the addition
    (10, "Operation", 1_500_000, 4), (10, "Reference", 1_500_000, 1),
    (11, "Operation", 1_000_000, 1),
    # the base, the widened base, the root, the narrowed root
    (12, "Operation", 100_000, 4), (12, "Reference", 100_000, 1),
    # the marker, then the five one-letter pieces
    (13, "Operation", 1_000_000, 6), (13, "Reference", 1_000_000, 1),
]

LOOP_FUNCTION = "benchmk::driver::Repeat("
CLOCK_FUNCTION = "*ReadClock*"


def hexbytes(data):
    return " ".join(f"{b:02X}" for b in data)


def le(value, length):
    return hexbytes(value.to_bytes(length, "little", signed=value < 0))


EXPECTED_FIELDS = {
    "StartSelector": le(0, 4),          # the reference loop of test 10 clears it
    "WorkHalfword": le(64, 2),
    "HalfwordTable": " ".join([le(1000, 2)] * 10),
    "WorkFullword": le(20_000_000, 4),
    "WorkDoubleword": le(1_000_000, 8),
    "MarkerWord": le(1, 4),
    "PackedAddend": "00 45 6C",
    "PackedTotal": "18 24 00 00 0C",    # 456 x 400,000
    "LongText": hexbytes(bytes(20_000)),
    "StringSources": hexbytes(b"".join(letter + b" " * 131 for letter in (b"A", b"B", b"C", b"D", b"E"))),
    "Element(6,8)": le(123_456_700, 4),
    "Element(8,6)": le(765_432_100, 4),
    "Element(7,7)": le(16, 4),
    "TableIndex": le(7, 4),
    "Text4": hexbytes(b" 1 2"),
    "StringTarget": hexbytes(b"ABCDE" + bytes(127)),
    "RootResult": le(8, 2),
}


def loop_calls(path):
    """The calls the loop function made in one profile dump: (callee, count, Dw),
    summed over the call records of each callee."""
    found = {}
    events = []
    function = callee = None
    pending_calls = None
    with open(path, encoding="utf-8", errors="replace") as dump:
        for line in dump:
            line = line.rstrip("\n")
            if line.startswith("events:"):
                events = line.split()[1:]
            elif line.startswith("fn="):
                function = line[3:]
            elif line.startswith("cfn="):
                callee = line[4:]
            elif line.startswith("calls="):
                pending_calls = int(line[6:].split()[0])
            elif pending_calls is not None and (line[:1].isdigit() or line[:1] in "+-*"):
                costs = [int(c) for c in line.split()[1:]]
                costs += [0] * (len(events) - len(costs))
                if function.startswith(LOOP_FUNCTION):
                    calls, writes = found.get(callee, (0, 0))
                    found[callee] = (calls + pending_calls, writes + costs[events.index("Dw")])
                pending_calls = None
    return [(callee, calls, writes) for callee, (calls, writes) in found.items()]


def profile(valgrind, command):
    """Runs the command under callgrind; gives the run and the loops' calls."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        run = subprocess.run(
            [valgrind, "--tool=callgrind", "--cache-sim=yes", "--compress-strings=no",
             "--compress-pos=no", f"--dump-before={CLOCK_FUNCTION}",
             f"--callgrind-out-file={out}"] + command,
            capture_output=True, check=False)
        dumps = sorted(glob.glob(out + ".*"), key=lambda p: int(p.rsplit(".", 1)[1]))
        dumps += [out] if os.path.exists(out) else []
        loops = [call for dump in dumps for call in loop_calls(dump)]
    return run, loops


def check_run(run, failures):
    stdout = run.stdout.decode("latin-1")
    if run.returncode != 0:
        failures.append(f"the run ended with status {run.returncode}")
    lines = stdout.split("\r\n")
    if "Compiler Fehler" in lines or len(lines) != 19 or lines[-1] != "":
        failures.append(f"the run did not write its 18 lines and pass its checks:\n{stdout}")


def check_fields(run, failures):
    reported = {}
    for line in run.stderr.decode("latin-1").splitlines():
        name, _, value = line.partition(" ")
        if name in EXPECTED_FIELDS:
            reported[name] = value
    for name, expected in EXPECTED_FIELDS.items():
        if reported.get(name) != expected:
            failures.append(f"{name} ends as [{reported.get(name)}], expected [{expected}]")


def check_loops(loops, failures):
    if len(loops) != len(LOOPS):
        failures.append(f"found {len(loops)} loops, expected {len(LOOPS)}: {loops}")
    print(f"{'test':>4} {'loop':<9} {'calls':>9} {'writes':>11} {'per call':>8} {'fewest':>6}")
    for (test, kind, iterations, fewest), (callee, calls, writes) in zip(LOOPS, loops):
        per_call = writes / calls if calls else 0.0
        verdict = "" if calls == iterations and per_call >= fewest else "  <-- FAILS"
        print(f"{test:>4} {kind:<9} {calls:>9} {writes:>11} {per_call:>8.2f} {fewest:>6}"
              f"  {callee}{verdict}")
        if kind not in callee:
            failures.append(f"test {test} {kind.lower()} loop calls {callee}")
        if calls != iterations:
            failures.append(f"test {test} {kind.lower()} loop ran {calls} times, not {iterations}")
        elif per_call < fewest:
            failures.append(f"test {test} {kind.lower()}: {per_call:.2f} writes per call, "
                            f"its steps need at least {fewest}")


SKIPPED = 77


def main():
    emulator = [a.partition("=")[2] for a in sys.argv[1:] if a.startswith("--emulator=")]
    operands = [a for a in sys.argv[1:] if not a.startswith("--emulator=")]
    if len(operands) != 3:
        print("usage: write_count_proof.py VALGRIND SEAMED_PROGRAM PROGRAM [--emulator=WORD ...]",
              file=sys.stderr)
        return 2
    valgrind, seamed, program = operands
    if emulator:
        print(f"SKIPPED: the programs run under an emulator ({' '.join(emulator)}), and "
              "valgrind can profile only programs of its own machine: no write counts proven")
        return SKIPPED
    valgrind_path = shutil.which(valgrind)
    if valgrind_path is None:
        print(f"{valgrind} is not installed: the write-count proof is skipped")
        return SKIPPED
    valgrind = valgrind_path
    failures = []
    # The program as shipped: the optimiser sees it whole, with nothing that
    # reads the fields at the end, so its loops are the ones that count.
    print(f"== {program}")
    run, loops = profile(valgrind, [program])
    check_run(run, failures)
    check_loops(loops, failures)
    # The seamed program reports every field at the end of the run.
    print(f"== {seamed} report-fields-at-end")
    run, loops = profile(valgrind, [seamed, "report-fields-at-end"])
    check_run(run, failures)
    check_fields(run, failures)
    check_loops(loops, failures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
