#!/usr/bin/env python3
"""The list of the work fields names every work field, once, in order.

Reads operations/work_fields.h: every field it declares (`extern TYPE NAME`)
must appear in ForEachWorkField, in the order declared, and nothing else, so
that the tests that poison, compare and restore the fields see all of them.
Every declaration must also lie in the block declared hidden, so that every
build addresses the field directly.

    work_field_list.py SRC_DIRECTORY
"""

import pathlib
import re
import sys

HIDDEN_BLOCK = re.compile(
    r"^#pragma GCC visibility push\(hidden\)$(.*?)^#pragma GCC visibility pop$",
    re.MULTILINE | re.DOTALL)
DECLARED = re.compile(r"^extern\s+[\w:<>, ]+?\s+(\w+)\s*(\[[^\]]*\])?\s*;", re.MULTILINE)
LISTED = re.compile(r'visit\("(\w+)",\s*(\w+)\);')


def main():
    if len(sys.argv) != 2:
        print("usage: work_field_list.py SRC_DIRECTORY", file=sys.stderr)
        return 2
    text = (pathlib.Path(sys.argv[1]) / "operations" / "work_fields.h").read_text()
    declared = [m.group(1) for m in DECLARED.finditer(text)]
    listed = []
    for name, field in LISTED.findall(text):
        if name != field:
            print(f"ForEachWorkField calls {field} \"{name}\"")
            return 1
        listed.append(name)
    if not declared:
        print("no work field declarations found")
        return 1
    hidden = [m.group(1) for block in HIDDEN_BLOCK.findall(text) for m in DECLARED.finditer(block)]
    if hidden != declared:
        print("outside the hidden block:", " ".join(n for n in declared if n not in hidden))
        return 1
    if listed != declared:
        print("declared:", " ".join(declared))
        print("listed:  ", " ".join(listed))
        return 1
    print(f"{len(listed)} work fields, all listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
