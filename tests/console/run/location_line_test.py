#!/usr/bin/env python3
"""The location line of a run-time error names the call that failed, checked
from outside with the build machine's tools for the program's format.

Where the test suite runs beside the programs under an emulator that cannot
start the build machine's own tools (wine64 for a Windows build), the unit
test of run-time errors checks the reports, and this script checks their
locations: each scenario's offset, counted from the image base, must lie in
the function that made the failing call and start a call instruction there,
as the symbol table (nm) and the disassembly (objdump) of the image show.

usage: location_line_test.py SEAMED_PROGRAM NM OBJDUMP [--emulator=WORD ...]
"""
import bisect
import re
import subprocess
import sys

# Scenario, then the function holding the call, or either of two where
# link-time optimisation may inline the one into the other.
CASES = [
    ("refused-block", "benchmk::driver::RunSpeedTest()",
     "benchmk::console::ProgramStart(int, char**, void (*)())"),
    ("stack-short-in-test-12", "benchmk::operations::Test12Operation()",
     "benchmk::driver::Repeat(int, void (*)())"),
    ("small-stack", "main", None),
    ("system-version-zero", "benchmk::console::ProgramStart(int, char**, void (*)())", None),
]
OFFSET = re.compile(rb"Error detected at offset ([0-9A-F]{4}) ")


def image_base(objdump, program):
    """The address the image is linked at: ImageBase of a PE image, else 0."""
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True).stdout
    match = re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M)
    return int(match.group(1), 16) if match else 0


def functions(nm, program):
    """The code symbols, sorted by address: a symbol holds the bytes up to the next."""
    listing = subprocess.run([nm, "-C", "--defined-only", program],
                             capture_output=True, text=True, check=True).stdout
    symbols = []
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in ("T", "t"):
            symbols.append((int(parts[0], 16), parts[2]))
    return sorted(symbols)


def instructions(objdump, program):
    """Address of every instruction -> its mnemonic."""
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", program],
                             capture_output=True, text=True, check=True).stdout
    found = {}
    for line in listing.splitlines():
        match = re.match(r"\s*([0-9a-f]+):\s+(\S+)", line)
        if match:
            found[int(match.group(1), 16)] = match.group(2)
    return found


def main():
    program, nm, objdump = sys.argv[1:4]
    emulator = [a.partition("=")[2] for a in sys.argv[4:] if a.startswith("--emulator=")]
    base = image_base(objdump, program)
    symbols = functions(nm, program)
    addresses = [address for address, _ in symbols]
    code = instructions(objdump, program)
    failures = 0
    for scenario, function, or_inlined_into in CASES:
        run = subprocess.run(emulator + [program, scenario], capture_output=True, timeout=120)
        match = OFFSET.search(run.stderr)
        if run.returncode != 99 or not match:
            print(f"{scenario}: status {run.returncode}, report {run.stderr!r}")
            failures += 1
            continue
        offset = int(match.group(1), 16)
        # The offset shows the low 16 bits; the program's code may be larger.
        candidates = [a for a in code if (a - base) & 0xFFFF == offset]
        verdicts = []
        for address in candidates:
            index = bisect.bisect_right(addresses, address) - 1
            holder = symbols[index][1].split(" [clone ")[0] if index >= 0 else "?"
            verdicts.append((holder, code[address]))
        if not any(holder in (function, or_inlined_into) and mnemonic.startswith("call")
                   for holder, mnemonic in verdicts):
            print(f"{scenario}: offset {offset:04X} is {verdicts}, not a call in {function}")
            failures += 1
        else:
            print(f"{scenario}: offset {offset:04X}, a call in {function}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
