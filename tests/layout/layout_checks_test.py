#!/usr/bin/env python3
"""The layout checks fail on the faults they are there for, and pass without.

include_graph.py runs on small source trees made here, each with one fault
or none; checked_compiles.py on compile databases made here, with entries
written as the Makefiles write them (the folder of the target) and as Ninja
does (the build's top). A check that passes a planted fault, or fails a
clean input, is reported with what it printed.

usage: layout_checks_test.py
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# The layers of the made-up trees: two layers in one folder, as console/ has.
LAYERS = ["base=", "pair/low=base", "pair/high=base,pair/low", "top=pair/high", ".=top"]
CLEAN_TREE = {
    "base/base.h": "",
    "pair/low/low.h": '#include "base/base.h"\n',
    "pair/high/high.h": '#include "pair/low/low.h"\n#include "base/base.h"\n',
    "pair/high/high.cpp": '#include "pair/high/high.h"\n#include <vector>\n',
    "top/top.cpp": '#include "pair/high/high.h"\n#include "gtest/gtest.h"\n',
    "main.cpp": '#include "top/top.h"\n',
}

# (what is wrong, files changed or added, layers, words the check must print)
INCLUDE_CASES = [
    ("nothing", {}, LAYERS, None),
    ("a header of a layer above", {"base/base.h": '#include "top/top.h"\n'}, LAYERS,
     "base/base.h:1: includes top/top.h, of top, which base does not name"),
    ("a layer reached only through another",
     {"top/top.cpp": '#include "pair/high/high.h"\n  #  include "base/base.h"\n'}, LAYERS,
     "top/top.cpp:2: includes base/base.h, of base, which top does not name"),
    ("the other layer of the same folder",
     {"pair/low/low.h": '#include "pair/high/high.h"\n#include "base/base.h"\n'}, LAYERS,
     "includes pair/high/high.h, of pair/high, which pair/low does not name"),
    ("a layer named but not included", {}, LAYERS[:3] + ["top=base,pair/high", ".=top"],
     "top names the layer of base/ in its DEPS but includes none of its headers"),
    ("nothing, with headers found beside the file",
     {"pair/high/high.cpp": '#include "high.h"\n#include "../low/low.h"\n'}, LAYERS, None),
    ("a header above found from beside the file",
     {"pair/low/low.h": '#include "../high/high.h"\n#include "base/base.h"\n'}, LAYERS,
     "includes ../high/high.h, of pair/high, which pair/low does not name"),
    ("a file in no layer", {"pair/shared.h": ""}, LAYERS, "pair/shared.h: in no layer"),
    ("the program's files with no layer declared", {}, LAYERS[:-1], "main.cpp: in no layer"),
]


def run(arguments):
    return subprocess.run([sys.executable] + arguments, capture_output=True, text=True, check=False)


def check_include_graph():
    failures = []
    for name, changes, layers, words in INCLUDE_CASES:
        with tempfile.TemporaryDirectory() as src:
            for path, text in {**CLEAN_TREE, **changes}.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as file:
                    file.write(text)
            result = run([os.path.join(HERE, "include_graph.py"), src] + layers)
        wanted = 0 if words is None else 1
        if result.returncode != wanted or (words and words not in result.stdout):
            failures.append(f"include_graph, {name}: status {result.returncode}, wanted {wanted}"
                            f" and {words!r}:\n{result.stdout}{result.stderr}")
    return failures


def entry(file, flags, ninja=False, arguments=False):
    """A compile database entry for FILE (below the source) compiled with FLAGS."""
    folder = os.path.dirname(file)
    directory = "@BUILD@" if ninja else os.path.join("@BUILD@", folder)
    words = ["/usr/bin/c++"] + flags.split() + ["-o", f"{folder}/CMakeFiles/t.dir/x.o",
                                                "-c", os.path.join("@SOURCE@", file)]
    if arguments:
        return {"directory": directory, "file": words[-1], "arguments": words}
    return {"directory": directory, "file": words[-1], "command": " ".join(words)}


PROGRAM = "-DBENCHMK_VARIANT=program -O3 -DNDEBUG"
CHECKED = "-DBENCHMK_VARIANT=checked -O3 -DNDEBUG -UNDEBUG"
CLEAN_DATABASE = [
    entry("src/low/a.cpp", PROGRAM),
    entry("src/low/a.cpp", CHECKED, ninja=True),
    entry("src/main.cpp", PROGRAM, arguments=True),
    entry("tests/a_test.cpp", CHECKED),
    entry("bench/a_bench.cpp", PROGRAM, ninja=True),
]

# (what is wrong, the entries or None for no database, status wanted, words
#  the check must print)
COMPILE_CASES = [
    ("nothing", CLEAN_DATABASE, 0, "files compiled in the variant checked"),
    ("nothing, with files of no variant outside src/, tests/ and fuzz/",
     CLEAN_DATABASE + [entry("companion/plain.cpp", "-O3"),
                       {"directory": "/", "file": "/usr/src/gtest.cc",
                        "command": "c++ -O3 -DNDEBUG -c /usr/src/gtest.cc"}],
     0, None),
    ("the checks left off",
     CLEAN_DATABASE + [entry("src/low/b.cpp", "-DBENCHMK_VARIANT=portable -DNDEBUG", ninja=True)],
     1, "src/low/b.cpp: compiled in the variant portable with the checks off"),
    ("the checks undone again",
     CLEAN_DATABASE + [entry("fuzz/f.cpp", "-DBENCHMK_VARIANT=fuzzed -UNDEBUG -DNDEBUG",
                             arguments=True)],
     1, "fuzz/f.cpp: compiled in the variant fuzzed with the checks off"),
    ("the checks in the program",
     CLEAN_DATABASE + [entry("src/low/c.cpp", CHECKED.replace("checked", "program"))],
     1, "src/low/c.cpp: the program's variant compiled with -UNDEBUG"),
    ("a test in the program's variant",
     CLEAN_DATABASE + [entry("tests/b_test.cpp", PROGRAM, ninja=True)],
     1, "tests/b_test.cpp: a test compiled in the program's variant"),
    ("a layer's file in no variant",
     CLEAN_DATABASE + [entry("src/low/d.cpp", "-O3 -DNDEBUG", ninja=True)],
     1, "src/low/d.cpp: compiled in 0 variants (none), not one"),
    ("a test in two variants",
     CLEAN_DATABASE + [entry("tests/c_test.cpp", f"{PROGRAM} {CHECKED}")],
     1, "tests/c_test.cpp: compiled in 2 variants (program, checked), not one"),
    ("no variant but the program's", [CLEAN_DATABASE[0], CLEAN_DATABASE[2]],
     1, "no files of the program's variant"),
    ("no database", None, 77, "skipped"),
]


def check_checked_compiles():
    failures = []
    for name, entries, wanted, words in COMPILE_CASES:
        with tempfile.TemporaryDirectory() as top:
            build, source = os.path.join(top, "build"), os.path.join(top, "source")
            os.makedirs(build)
            if entries is not None:
                text = json.dumps(entries).replace("@BUILD@", build).replace("@SOURCE@", source)
                with open(os.path.join(build, "compile_commands.json"), "w") as file:
                    file.write(text)
            result = run([os.path.join(HERE, "checked_compiles.py"), build, source])
        if result.returncode != wanted or (words and words not in result.stdout):
            failures.append(f"checked_compiles, {name}: status {result.returncode}, wanted {wanted}"
                            f" and {words!r}:\n{result.stdout}{result.stderr}")
    return failures


def main():
    failures = check_include_graph() + check_checked_compiles()
    for failure in failures:
        print(failure)
    print(f"{len(INCLUDE_CASES)} source trees and {len(COMPILE_CASES)} compile databases, "
          f"{len(failures)} judged wrongly")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
