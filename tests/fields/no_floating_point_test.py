#!/usr/bin/env python3
"""Test 12's operation runs on integer arithmetic alone.

Disassembles the program, starts at benchmk::operations::Test12Operation()
and walks every function that it reaches by direct calls and jumps, however
deep; fails, listing them, when any of those functions holds a floating-point
instruction: x87, or an SSE/AVX arithmetic, comparison or conversion on
floating-point values. Moves and bitwise operations on vector registers (the
compiler's copies and zeroing) are not floating-point arithmetic and pass.
Calls through a pointer or into shared libraries cannot be followed; they are
counted and printed, and so are calls into a sanitizer's run-time, which is
not part of the program. A call of the math library (sqrt, pow...) fails.

    no_floating_point_test.py PROGRAM [OBJDUMP]

Exits 0 when clean, 1 on floating point or when the function is missing, 77
(skipped) when the program is not x86-64 or there is no objdump.
"""

import re
import subprocess
import sys

SKIPPED = 77
ROOT = "benchmk::operations::Test12Operation()"

FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$")
DIRECT_TARGET = re.compile(r"^([0-9a-f]+) <")

# Mnemonics as objdump prints them (AT&T syntax, optional size suffix).
FP_SUFFIX = r"(ss|sd|ps|pd|sh|ph)"
FLOATING_POINT = [
    # x87: every mnemonic that starts with f (fld, fstp, fmul, fnstcw...).
    re.compile(r"^f"),
    # Arithmetic, scalar and packed, SSE and VEX/EVEX forms.
    re.compile(r"^v?(add|sub|mul|div|sqrt|max|min|rcp|rsqrt|round|rndscale|dp|hadd|hsub"
               r"|addsub|scalef|getexp|getmant|reduce|range|fixupimm)" + FP_SUFFIX + r"[lq]?$"),
    re.compile(r"^v?f(n)?m(add|sub|addsub|subadd)\d*" + FP_SUFFIX + r"$"),
    re.compile(r"^v?rcp(14|28)" + FP_SUFFIX + r"$"),
    re.compile(r"^v?rsqrt(14|28)" + FP_SUFFIX + r"$"),
    re.compile(r"^v?fpclass" + FP_SUFFIX + r"$"),
    # Comparisons.
    re.compile(r"^v?u?comi" + FP_SUFFIX + r"$"),
    re.compile(r"^v?cmp[a-z]*" + FP_SUFFIX + r"$"),
    # Conversions from or to floating point.
    re.compile(r"^v?cvt"),
]

# Library functions on floating-point values, reached through the PLT.
MATH_LIBRARY = re.compile(r"^(sqrt|cbrt|hypot|pow|exp|exp2|expm1|log|log2|log10|log1p|floor|ceil"
                          r"|round|lround|llround|trunc|rint|lrint|nearbyint|fmod|remainder|frexp"
                          r"|ldexp|modf|fma|fabs)[fl]?(@plt)?$")

# The run-time of a sanitizer build: its reports, not the program's arithmetic.
SANITIZER_RUNTIME = re.compile(r"^_*(asan|ubsan|sanitizer|lsan|tsan|msan)_")


def is_floating_point(mnemonic, operands):
    if mnemonic.startswith("cmps") and "xmm" not in operands:
        return False  # the string comparison cmpsb/w/l/q, not the SSE one
    return any(pattern.match(mnemonic) for pattern in FLOATING_POINT)


def architecture(objdump, program):
    output = subprocess.run([objdump, "-f", program], capture_output=True, text=True,
                            check=True).stdout
    match = re.search(r"architecture:\s*([^,\s]+)", output)
    return match.group(1) if match else ""


def functions_of(objdump, program):
    """Function start address -> (name, [(address, mnemonic, operands)])."""
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", "-C", program],
                             capture_output=True, text=True, check=True).stdout
    functions = {}
    current = None
    for line in listing.splitlines():
        header = FUNCTION.match(line)
        if header:
            current = []
            functions[int(header.group(1), 16)] = (header.group(2), current)
            continue
        instruction = INSTRUCTION.match(line)
        if instruction and current is not None:
            mnemonic = instruction.group(2)
            if mnemonic in ("bnd", "notrack", "rep", "repz", "repnz", "lock", "data16", "cs",
                            "ds") and instruction.group(3):
                # A prefix printed as its own word: the instruction follows it.
                mnemonic, _, rest = instruction.group(3).partition(" ")
                operands = rest.strip()
            else:
                operands = instruction.group(3)
            current.append((int(instruction.group(1), 16), mnemonic, operands))
    return functions


def containing_function(starts, address):
    """The start of the function whose code holds `address`, by binary search."""
    low, high = 0, len(starts) - 1
    if not starts or address < starts[0]:
        return None
    while low < high:
        middle = (low + high + 1) // 2
        if starts[middle] <= address:
            low = middle
        else:
            high = middle - 1
    return starts[low]


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: no_floating_point_test.py PROGRAM [OBJDUMP]")
        return 2
    program = sys.argv[1]
    objdump = sys.argv[2] if len(sys.argv) == 3 else "objdump"

    try:
        arch = architecture(objdump, program)
    except FileNotFoundError:
        print(f"skipped: no {objdump} to disassemble with")
        return SKIPPED
    except subprocess.CalledProcessError as error:
        print(f"FAILED: {objdump} cannot read {program}: {error.stderr.strip()}")
        return 1
    if arch != "i386:x86-64":
        print(f"skipped: {program} is {arch or 'of unknown architecture'}, not x86-64")
        return SKIPPED

    functions = functions_of(objdump, program)
    starts = sorted(functions)
    roots = [start for start, (name, _) in functions.items() if name.startswith(ROOT)]
    if not roots:
        print(f"FAILED: no function {ROOT} in {program}")
        return 1

    walked = set()
    pending = list(roots)
    indirect = 0
    external = set()
    findings = []
    while pending:
        start = pending.pop()
        if start in walked:
            continue
        walked.add(start)
        name, instructions = functions[start]
        if name.endswith("@plt") or SANITIZER_RUNTIME.match(name):
            external.add(name)
            if MATH_LIBRARY.match(name):
                findings.append(f"  {start:x}: a call of the math library's {name}")
            continue
        for address, mnemonic, operands in instructions:
            if is_floating_point(mnemonic, operands):
                findings.append(f"  {address:x} in {name}: {mnemonic} {operands}")
            if mnemonic.startswith(("call", "j")):
                target = DIRECT_TARGET.match(operands)
                if not target:
                    if operands.startswith("*"):
                        indirect += 1
                    continue
                callee = containing_function(starts, int(target.group(1), 16))
                if callee is not None and callee != start:
                    pending.append(callee)

    names = sorted(functions[start][0] for start in walked)
    print(f"walked {len(walked)} functions reachable from {ROOT}:")
    for name in names:
        print(f"  {name}")
    print(f"{indirect} calls or jumps through a pointer not followed")
    if external:
        print(f"calls into shared libraries or a sanitizer not followed: "
              f"{', '.join(sorted(external))}")
    if findings:
        print(f"FAILED: {len(findings)} floating-point instructions or calls:")
        print("\n".join(findings))
        return 1
    print("no floating-point instruction")
    return 0


if __name__ == "__main__":
    sys.exit(main())
