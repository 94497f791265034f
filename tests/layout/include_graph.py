#!/usr/bin/env python3
"""The source folders include each other one way only.

Each folder of src/ is a layer, and a file may include only files of its own
layer or of the layers below it:

    platform <- console/run <- console/output <- fields <- operations <- driver <- main

console/ holds two layers: the run's start, end and errors (run/), and the
console output (output/), which reports its own run-time errors through run/.
Prints the folder graph and exits 1 on an include that points upwards.

usage: include_graph.py SRC_DIR
"""
import os
import re
import sys

LAYERS = ["platform", "console/run", "console/output", "fields", "operations", "driver", "."]
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer a path below src/ belongs to (its longest matching folder)."""
    folder = os.path.dirname(path) or "."
    for layer in sorted(LAYERS, key=len, reverse=True):
        if layer != "." and (folder == layer or folder.startswith(layer + "/")):
            return layer
    return "." if folder == "." else None


def main():
    src = sys.argv[1]
    edges, problems = {}, []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, name), src)
            source = layer_of(path)
            if source is None:
                problems.append(f"{path}: in no layer")
                continue
            with open(os.path.join(src, path), errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = layer_of(match.group(1))
                    if target is None or target == source:
                        continue
                    edges.setdefault(source, set()).add(target)
                    if LAYERS.index(target) > LAYERS.index(source):
                        problems.append(f"{path}:{number}: {source} includes {match.group(1)}, "
                                        f"which lies above it")
    for source in LAYERS:
        below = sorted(edges.get(source, ()), key=LAYERS.index)
        print(f"{'main' if source == '.' else source}: {', '.join(below) or '-'}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
