#!/usr/bin/env python3
"""The checks reach what the tests run, and stay out of the program.

Reads the build's compile_commands.json. Every command line compiled in a
variant of the layers (cmake/Layers.cmake) names it, -DBENCHMK_VARIANT=NAME,
whatever the generator and wherever it puts the objects. Every file of src/,
tests/ and fuzz/ must be compiled in exactly one variant; those of tests/ and
fuzz/ not in the program's. Every file compiled in a variant other than the
program's must have the precondition checks on: NDEBUG not defined, or
undefined again after it. The program's variant, which the program, its
layers and the benchmarks are compiled in, is compiled as the build type
says, with no -UNDEBUG, so that a Release program holds no assert.

usage: checked_compiles.py BUILD_DIR SOURCE_DIR

Exits 77 (skipped) when the build wrote no compile_commands.json (a
generator other than the Makefiles and Ninja).
"""
import json
import os
import shlex
import sys

PROGRAM = "program"
MARKER = "-DBENCHMK_VARIANT="
# The folders whose every file is compiled in a variant, and those of them
# that hold the tests.
OURS = ("src", "tests", "fuzz")
TESTS = ("tests", "fuzz")


def checks_on(arguments):
    """Whether NDEBUG is left undefined by the last of -DNDEBUG and -UNDEBUG."""
    state = True
    for argument in arguments:
        if argument == "-DNDEBUG" or argument.startswith("-DNDEBUG="):
            state = False
        elif argument == "-UNDEBUG":
            state = True
    return state


def variants_of(arguments):
    """The variants a command line names."""
    return [argument[len(MARKER):] for argument in arguments if argument.startswith(MARKER)]


def problem_of(folder, arguments, variants):
    """What is wrong with the command line of a file of the folder, or None."""
    if len(variants) != 1:
        return f"compiled in {len(variants)} variants ({', '.join(variants) or 'none'}), not one"
    if variants[0] == PROGRAM:
        if folder in TESTS:
            return "a test compiled in the program's variant"
        if "-UNDEBUG" in arguments:
            return "the program's variant compiled with -UNDEBUG"
    elif not checks_on(arguments):
        return f"compiled in the variant {variants[0]} with the checks off"
    return None


def main():
    if len(sys.argv) != 3:
        print("usage: checked_compiles.py BUILD_DIR SOURCE_DIR", file=sys.stderr)
        return 2
    build, source = (os.path.realpath(path) for path in sys.argv[1:])
    database = os.path.join(build, "compile_commands.json")
    if not os.path.exists(database):
        print(f"skipped: no {database}")
        return 77
    with open(database) as text:
        entries = json.load(text)
    problems, counts = [], {}
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(file, source)
        if relative.startswith(os.pardir):
            continue
        folder = relative.split(os.sep)[0]
        variants = variants_of(arguments)
        if folder not in OURS and not variants:
            continue
        for variant in variants:
            counts[variant] = counts.get(variant, 0) + 1
        problem = problem_of(folder, arguments, variants)
        if problem:
            problems.append(f"{relative}: {problem}")
    print(", ".join(f"{count} files compiled in the variant {variant}"
                    for variant, count in sorted(counts.items())))
    for problem in problems:
        print(problem)
    if PROGRAM not in counts or len(counts) < 2:
        print("no files of the program's variant, or of none other")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
