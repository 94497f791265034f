#!/usr/bin/env python3
"""The checks reach what the tests run, and stay out of the program.

Reads the build's compile_commands.json. Every file of tests/ and fuzz/, and
every file of src/ compiled for a variant of the layers other than the
program's (cmake/Layers.cmake), must be compiled with the precondition
checks on: NDEBUG not defined, or undefined again after it. The program's
own layers and main are compiled as the build type says, with no -UNDEBUG,
so that a Release program holds no assert.

usage: checked_compiles.py BUILD_DIR SOURCE_DIR

Exits 77 (skipped) when the build wrote no compile_commands.json (a
generator other than the Makefiles and Ninja).
"""
import json
import os
import re
import shlex
import sys

# The object's target, from its path: .../CMakeFiles/TARGET.dir/...
TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")


def checks_on(arguments):
    """Whether NDEBUG is left undefined by the last of -DNDEBUG and -UNDEBUG."""
    state = True
    for argument in arguments:
        if argument == "-DNDEBUG" or argument.startswith("-DNDEBUG="):
            state = False
        elif argument == "-UNDEBUG":
            state = True
    return state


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
    src_build = os.path.join(build, "src")
    problems, counts = [], {"checked": 0, "program": 0}
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        file = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        relative = os.path.relpath(file, source)
        if relative.startswith(("tests" + os.sep, "fuzz" + os.sep)):
            wanted = "checked"
        elif relative.startswith("src" + os.sep):
            output = arguments[arguments.index("-o") + 1] if "-o" in arguments else ""
            target = TARGET.search(output.replace(os.sep, "/"))
            # The program's layer of a folder of src/ is named after the folder.
            folder = os.path.relpath(os.path.realpath(entry["directory"]), src_build)
            program_target = "benchmk" + "".join(
                "_" + part for part in folder.replace(os.sep, "/").split("/") if part != ".")
            wanted = "program" if target and target.group(1) == program_target else "checked"
        else:
            continue
        counts[wanted] += 1
        if wanted == "checked" and not checks_on(arguments):
            problems.append(f"{relative} ({entry['directory']}): compiled with the checks off")
        elif wanted == "program" and "-UNDEBUG" in arguments:
            problems.append(f"{relative} ({entry['directory']}): the program compiled with -UNDEBUG")
    print(f"{counts['checked']} files compiled with the checks on, "
          f"{counts['program']} of the program as the build type says")
    for problem in problems:
        print(problem)
    if not counts["checked"] or not counts["program"]:
        print("no files of the tests or of the program found")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
