#!/usr/bin/env python3
"""Differential test of the field services against Python's integers.

Generates random and boundary cases for every service across all accepted
lengths, signs, shifts, digit limits, dropped places and sign half-bytes,
computes each expected field here from the definitions alone, runs the cases
through the oracle driver and compares field by field. First it checks that
the driver's protected pages still stop a read outside a field.

    oracle.py --driver PATH [--seed N] [--cases N] [--emulator=WORD ...]

A driver built for another machine runs under the emulator whose command
words the --emulator options give, in order.

The seed is printed first; pass it back with --seed to replay a failure.
"""

import argparse
import math
import os
import random
import signal
import subprocess
import sys
import time


# --- the definitions, on Python integers ------------------------------------

def to_field(value, length):
    """Two's complement, low `length` bytes, least significant first."""
    return (value % (1 << (8 * length))).to_bytes(length, "little")


def read_binary(field, is_signed):
    return int.from_bytes(field, "little", signed=is_signed)


def move_binary(source, length, is_signed, shift, limit):
    value = read_binary(source, is_signed)
    magnitude = abs(value) * 10 ** shift
    if limit:
        magnitude %= 10 ** limit
    return to_field(-magnitude if value < 0 else magnitude, length)


def rounded_quotient(dividend, divisor):
    quotient, remainder = divmod(dividend, divisor)
    return quotient + (1 if 2 * remainder >= divisor else 0)


def move_rounded(source, length, dropped):
    value = read_binary(source, True)
    quotient = rounded_quotient(abs(value), 10 ** dropped) if dropped else abs(value)
    return to_field(-quotient if value < 0 else quotient, length)


def divide_binary(dividend, divisor, length, is_signed, rounded):
    a = read_binary(dividend, is_signed)
    b = read_binary(divisor, is_signed)
    if b == 0:
        return to_field(0, length)
    if rounded:
        quotient = rounded_quotient(abs(a), abs(b))
    else:
        quotient = abs(a) // abs(b)
    return to_field(-quotient if (a < 0) != (b < 0) else quotient, length)


def packed_digits(field):
    """Half-bytes ahead of the sign, least significant first."""
    nibbles = []
    for byte in field:
        nibbles += [byte >> 4, byte & 0xF]
    return list(reversed(nibbles[:-1])), nibbles[-1]


def add_packed(source, destination):
    """A half-byte A to F in a digit position counts 10 to 15 at its place."""
    digits = 2 * len(destination) - 1
    d_digits, d_sign = packed_digits(destination)
    s_digits, s_sign = packed_digits(source)
    d_value = sum(n * 10 ** i for i, n in enumerate(d_digits))
    s_value = sum(n * 10 ** i for i, n in enumerate(s_digits[:digits]))
    d_negative = d_sign in (0xB, 0xD)
    s_negative = s_sign in (0xB, 0xD)
    if d_negative == s_negative:
        result, negative = (d_value + s_value) % 10 ** digits, d_negative
    else:
        difference = d_value - s_value
        result = abs(difference) % 10 ** digits
        negative = (difference > 0) == d_negative and result != 0
    text = str(result).rjust(digits, "0") + ("d" if negative else "c")
    return bytes.fromhex(text)


def square_root(operand, result):
    value = read_binary(operand, True)
    if value < 0:
        return result
    return to_field(math.isqrt(value * 10 ** 19), 16)


# --- case generation ---------------------------------------------------------

def interesting_binary(rng, length, is_signed):
    """A field value: random bits, a boundary of the length, or near a power of ten."""
    bits = 8 * length
    choice = rng.random()
    if choice < 0.45:
        value = rng.getrandbits(bits)
        return value.to_bytes(length, "little")
    if choice < 0.65:
        top = bits - 1 if is_signed else bits
        value = rng.choice([0, 1, 2, (1 << top) - 1, (1 << top) - 2, 1 << (top - 1)])
        if is_signed and rng.random() < 0.5:
            value = -value - rng.choice([0, 1])
        return to_field(value, length)
    if choice < 0.75:
        # Runs of ones and zeros: 2^j - 1 and 2^j, whose words are all ones or zero.
        limit = bits - 1 if is_signed else bits
        value = (1 << rng.randrange(0, limit + 1)) - rng.choice([0, 1])
        value = min(value, (1 << limit) - 1)
        if is_signed and rng.random() < 0.5:
            value = -value
        return to_field(value, length)
    if choice < 0.85:
        limit = bits - 1 if is_signed else bits
        k = rng.randrange(0, max(1, int(limit * 0.30103) + 1))
        value = 10 ** k + rng.choice([-1, 0, 1, 5 * 10 ** k // 10 if k else 0])
        if value >= 1 << limit:
            value = (1 << limit) - 1
        if is_signed and rng.random() < 0.5:
            value = -value
        return to_field(value, length)
    value = rng.getrandbits(rng.randrange(1, bits + 1))
    if is_signed and rng.random() < 0.5:
        value = -value
    return to_field(value, length)


def hex_of(field):
    return field.hex()


def move_binary_cases(rng, count):
    for i in range(count):
        length = i % 16 + 1 if i < 256 else rng.randrange(1, 17)
        destination_length = rng.randrange(1, 17)
        is_signed = rng.random() < 0.5
        source = interesting_binary(rng, length, is_signed)
        magnitude = abs(read_binary(source, is_signed))
        shift = rng.choice([0, 0, 1, 2, 19, rng.randrange(0, 58)])
        while shift and magnitude * 10 ** shift >= 1 << 192:
            shift -= 1
        limit = rng.choice([0, 0, 5, 19, 20, 38, rng.randrange(0, 39)])
        if rng.random() < 0.1:
            field = source
            line = f"MI {hex_of(field)} {int(is_signed)} {shift} {limit}"
            yield line, move_binary(field, length, is_signed, shift, limit)
        else:
            before = bytes(rng.getrandbits(8) for _ in range(destination_length))
            line = f"MB {hex_of(source)} {hex_of(before)} {int(is_signed)} {shift} {limit}"
            yield line, move_binary(source, destination_length, is_signed, shift, limit)


def move_rounded_cases(rng, count):
    for i in range(count):
        length = i % 16 + 1 if i < 256 else rng.randrange(1, 17)
        destination_length = rng.randrange(1, 17)
        dropped = rng.choice([0, 1, 17, 18, 19, 20, 38, rng.randrange(0, 39)])
        if rng.random() < 0.2:
            # Exactly on, just below and just above a half.
            unit = 10 ** dropped
            base = rng.randrange(0, 1 << min(60, 8 * length - 2)) * unit + unit // 2
            value = base + rng.choice([-1, 0, 1])
            if value >= 1 << (8 * length - 1):
                value = rng.getrandbits(8 * length - 1)
            if rng.random() < 0.5:
                value = -value
            source = to_field(value, length)
        else:
            source = interesting_binary(rng, length, True)
        before = bytes(rng.getrandbits(8) for _ in range(destination_length))
        line = f"MR {hex_of(source)} {hex_of(before)} {dropped}"
        yield line, move_rounded(source, destination_length, dropped)


SIGNS = [0xA, 0xB, 0xC, 0xD, 0xE, 0xF]


def packed_field(rng, length):
    digits = 2 * length - 1
    choice = rng.random()
    if choice < 0.6:
        text = "".join(rng.choice("0123456789") for _ in range(digits))
    elif choice < 0.75:
        text = rng.choice(["9" * digits, "0" * digits, "0" * (digits - 1) + "1",
                           "1" + "0" * (digits - 1)])
    elif choice < 0.9:
        # A short number in a long field.
        width = rng.randrange(1, digits + 1)
        text = "".join(rng.choice("0123456789") for _ in range(width)).rjust(digits, "0")
    else:
        text = "".join(rng.choice("0123456789abcdef") for _ in range(digits))
    sign = rng.choice(SIGNS) if rng.random() < 0.95 else rng.randrange(0, 16)
    return bytes.fromhex(text + format(sign, "x"))


def add_packed_cases(rng, count):
    for i in range(count):
        source_length = i % 16 + 1 if i < 256 else rng.randrange(1, 17)
        destination_length = (i // 16) % 16 + 1 if i < 256 else rng.randrange(1, 17)
        source = packed_field(rng, source_length)
        destination = packed_field(rng, destination_length)
        if rng.random() < 0.1:
            # The same magnitude with the other sign: a zero difference.
            digits = destination[:-1] + bytes([destination[-1] & 0xF0])
            source = digits[-source_length:].rjust(source_length, b"\0")
            sign = 0xD if destination[-1] & 0xF not in (0xB, 0xD) else 0xC
            source = source[:-1] + bytes([(source[-1] & 0xF0) | sign])
        line = f"AP {hex_of(source)} {hex_of(destination)}"
        yield line, add_packed(source, destination)


def divide_binary_cases(rng, count):
    for i in range(count):
        lengths = [rng.randrange(1, 17) for _ in range(3)]
        if rng.random() < 0.3:
            # The operations' shapes and their neighbours.
            lengths = rng.choice([[16, 8, 8], [16, 8, rng.randrange(1, 17)], [8, 4, 4], [16, 16, 16]])
        if i < 4096:
            lengths = [i % 16 + 1, (i // 16) % 16 + 1, rng.randrange(1, 17)]
        is_signed = rng.random() < 0.5
        rounded = rng.random() < 0.5
        dividend = interesting_binary(rng, lengths[0], is_signed)
        divisor = interesting_binary(rng, lengths[1], is_signed)
        if rng.random() < 0.03:
            divisor = bytes(lengths[1])
        before = bytes(rng.getrandbits(8) for _ in range(lengths[2]))
        line = (f"DB {hex_of(dividend)} {hex_of(divisor)} {hex_of(before)} "
                f"{int(is_signed)} {int(rounded)}")
        yield line, divide_binary(dividend, divisor, lengths[2], is_signed, rounded)


def square_root_operands():
    """Boundary operands: each bit length's ends, and R = v * 10^19 on and
    next to perfect squares (R is one exactly when v = 10 m^2) of every size."""
    operands = [0, 1, 2, 3, 9, 10, 64, 64 * 10 ** 19, (1 << 127) - 2, (1 << 127) - 1]
    for bits in range(1, 128):
        operands += [1 << (bits - 1), (1 << bits) - 1]
    largest_m = math.isqrt(((1 << 127) - 1) // 10)
    for bits in range(1, largest_m.bit_length() + 1):
        for m in (1 << (bits - 1), min((1 << bits) - 1, largest_m)):
            operands += [10 * m * m - 1, 10 * m * m, 10 * m * m + 1]
    return [v for v in operands if 0 <= v < 1 << 127]


def square_root_cases(rng, count):
    fixed = square_root_operands()
    largest_m = math.isqrt(((1 << 127) - 1) // 10)
    largest_k = math.isqrt(((1 << 127) - 1) // 10 ** 19)
    for i in range(count):
        if i < len(fixed):
            value = fixed[i]
            operand = to_field(value, 16)
        else:
            choice = rng.random()
            if choice < 0.3:
                operand = interesting_binary(rng, 16, True)
            elif choice < 0.5:
                # Operands of every bit length, uniformly.
                bits = rng.randrange(1, 128)
                operand = to_field(rng.getrandbits(bits) | 1 << (bits - 1), 16)
            elif choice < 0.65:
                # Perfect squares and their neighbours: R = (10^10 m)^2 for
                # v = 10 m^2, and (k * 10^19)^2 for the 19-place value k^2.
                if rng.random() < 0.5:
                    m = rng.randrange(0, largest_m + 1) >> rng.randrange(0, 62)
                    value = 10 * m * m
                else:
                    k = rng.randrange(0, largest_k + 1) >> rng.randrange(0, 32)
                    value = k * k * 10 ** 19
                value = max(value + rng.choice([-1, 0, 0, 1]), 0)
                operand = to_field(min(value, (1 << 127) - 1), 16)
            elif choice < 0.8:
                # Radicands next to a square: R = x^2 + e.
                x = rng.getrandbits(rng.randrange(1, 96))
                value = max(0, (x * x) // 10 ** 19 + rng.choice([-1, 0, 1]))
                operand = to_field(min(value, (1 << 127) - 1), 16)
            else:
                operand = to_field(rng.getrandbits(rng.randrange(1, 128)), 16)
        before = bytes(rng.getrandbits(8) for _ in range(16))
        yield f"SR {hex_of(operand)} {hex_of(before)}", square_root(operand, before)


SERVICES = {
    "MoveBinary": move_binary_cases,
    "MoveRounded": move_rounded_cases,
    "AddPacked": add_packed_cases,
    "DivideBinary": divide_binary_cases,
    "SquareRoot": square_root_cases,
}


def driver_failure(name, run, lines, answered):
    """How the driver ended early and the case it was on: it writes each result
    line as soon as it has it, so the case after the last one answered was running."""
    if run.returncode < 0:
        try:
            signal_name = signal.Signals(-run.returncode).name
        except ValueError:
            signal_name = f"signal {-run.returncode}"
        how = f"was killed by {signal_name}"
    elif run.returncode > 0:
        how = f"ended with status {run.returncode}"
    else:
        how = "ended"
    report = [f"{name}: the driver {how} after answering {answered} of {len(lines)} cases"]
    if answered < len(lines):
        report.append(f"  case {answered + 1} was running: {lines[answered]}")
    if answered > 0:
        report.append(f"  last case answered: {lines[answered - 1]}")
    if run.stderr:
        report += ["  driver's standard error:"] + [f"    {line}" for line in
                                                    run.stderr.splitlines()[:40]]
    return "\n".join(report)


def guard_pages_stop_reads(command):
    """Whether the driver's protected pages still stop a read one byte past a
    field and one byte before it: each such read must end the driver by the
    fault, with its report naming the byte."""
    failures = 0
    length = 5
    # Some machines (s390x) give only the page of a protection fault, so a read
    # just before a field that starts a page is reported at the guard page's
    # own start, a page before the field.
    page = os.sysconf("SC_PAGE_SIZE")
    for offset, where, reported in (
            (length, "byte 1 past the end of the field", ("byte 1 past the end of the field",)),
            (-1, "byte 1 before the start of the field",
             ("byte 1 before the start of the field", f"byte {page} before the start of the field"))):
        line = f"RB {'00' * length} {offset}\n"
        run = subprocess.run(command, input=line, capture_output=True, text=True, check=False)
        # A POSIX driver dies by the signal; a Windows one ends with the access
        # violation's code, of which wine passes on the low byte.
        access_violation = 0xC0000005
        faulted = (run.returncode in (-signal.SIGSEGV, -signal.SIGBUS)
                   or (run.returncode in (access_violation, access_violation & 0xFF)
                       and f"fault (signal {access_violation})" in run.stderr))
        if not faulted or not any(text in run.stderr for text in reported):
            print(f"guard pages: reading the {where} was not stopped (status "
                  f"{run.returncode}, output {run.stdout.strip()!r}, "
                  f"error {run.stderr.strip()!r})", flush=True)
            failures += 1
    if not failures:
        print("guard pages: a read past the end and one before the start of a field both fault",
              flush=True)
    return failures


def arithmetic_as_asked(command):
    """Whether the driver's services use the portable 128-bit integers and
    the portable limb division when the build asked for them: their results
    are the same as the compiler's type's and the hardware division's by
    design, so only the driver's own report tells which code runs."""
    run = subprocess.run(command, input="ARITHMETIC\n", capture_output=True, text=True,
                         check=False)
    report = run.stdout.strip()
    print(f"arithmetic: {report}", flush=True)
    if run.returncode != 0 or not report.startswith("asked "):
        print(f"arithmetic: no report (status {run.returncode}, error {run.stderr.strip()!r})")
        return 1
    if report.startswith("asked portable") and report != (
            "asked portable, int128 portable, division portable"):
        print("arithmetic: the build asked for the portable integers and division but "
              "does not use them")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--driver", required=True)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--cases", type=int, default=100_000, help="cases per service")
    parser.add_argument("--emulator", action="append", default=[], metavar="WORD",
                        help="a word of the command that runs the driver (repeat for each)")
    options = parser.parse_args()
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 32)
    print(f"seed {seed}", flush=True)
    command = options.emulator + [options.driver]
    if options.emulator:
        print(f"driver run as: {' '.join(command)}", flush=True)

    failures = guard_pages_stop_reads(command) + arithmetic_as_asked(command)
    for name, generate in SERVICES.items():
        started = time.monotonic()
        rng = random.Random(f"{seed}:{name}")
        cases = list(generate(rng, options.cases))
        text = "".join(line + "\n" for line, _ in cases)
        run = subprocess.run(command, input=text, capture_output=True, text=True, check=False)
        results = run.stdout.splitlines()
        if run.returncode != 0 or len(results) != len(cases):
            print(driver_failure(name, run, [line for line, _ in cases], len(results)),
                  flush=True)
            failures += 1
            continue
        wrong = [(line, expected.hex(), got) for (line, expected), got in zip(cases, results)
                 if expected.hex() != got]
        for line, expected, got in wrong[:10]:
            print(f"{name}: {line}\n  expected {expected}\n  got      {got}")
        failures += len(wrong)
        print(f"{name}: {len(cases)} cases, {len(wrong)} wrong, "
              f"{time.monotonic() - started:.1f} s", flush=True)
    if failures:
        print(f"FAILED; replay with --seed {seed}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
