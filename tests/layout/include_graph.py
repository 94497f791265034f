#!/usr/bin/env python3
"""Each layer of src/ includes just the layers it says it uses.

The build declares the layers, from the bottom up, and the layers each one
uses (its DEPS, cmake/Layers.cmake); it passes them here as FOLDER=USED,...
with the folders below src/, "." for the program's own files (main). A layer
may use only layers before it, which the build checks; this checks the
files against the declarations, both ways:

- a file includes headers of its own layer and of the layers its layer
  names, no other: a layer it uses only through another must name it too if
  it includes it, so that what a file may include is read off its own
  layer's declaration;
- a layer names only layers that one of its files includes, so that no
  layer links, and may come to call, more than it uses.

An include names the header beside the including file where there is one,
as the compiler looks there first, and otherwise a path below src/.

Prints the graph of the includes and exits 1 on any file or declaration
that breaks them.

usage: include_graph.py SRC_DIR FOLDER=[USED[,USED...]]...
"""
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def parse_layers(arguments):
    """The layers in order, as {folder: [used folders]}."""
    layers = {}
    for argument in arguments:
        folder, separator, used = argument.partition("=")
        if not separator or not folder:
            raise ValueError(f"not FOLDER=USED,...: {argument!r}")
        layers[folder] = [name for name in used.split(",") if name]
    return layers


def layer_of(path, layers):
    """The layer a path below src/ belongs to (its longest matching folder)."""
    folder = os.path.dirname(path) or "."
    if folder == ".":
        return "." if "." in layers else None
    for layer in sorted(layers, key=len, reverse=True):
        if layer != "." and (folder == layer or folder.startswith(layer + "/")):
            return layer
    return None


def included_path(src, path, included):
    """Where an include of the file PATH finds its header, below src/: beside
    the file first, as the compiler looks, then from src/."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), included)).replace(os.sep, "/")
    return beside if os.path.isfile(os.path.join(src, beside)) else included


def name(folder):
    return "main" if folder == "." else folder


def main():
    try:
        if len(sys.argv) < 3:
            raise ValueError("no layers")
        layers = parse_layers(sys.argv[2:])
    except ValueError as error:
        print(f"{error}\nusage: include_graph.py SRC_DIR FOLDER=[USED[,USED...]]...",
              file=sys.stderr)
        return 2
    src = sys.argv[1]
    edges, problems = {}, []
    for root, folders, files in os.walk(src):
        folders.sort()
        for file_name in sorted(files):
            if not file_name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(root, file_name), src).replace(os.sep, "/")
            source = layer_of(path, layers)
            if source is None:
                problems.append(f"{path}: in no layer")
                continue
            with open(os.path.join(src, path), errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = layer_of(included_path(src, path, match.group(1)), layers)
                    if target is None or target == source:
                        continue
                    edges.setdefault(source, set()).add(target)
                    if target not in layers[source]:
                        problems.append(
                            f"{path}:{number}: includes {match.group(1)}, of {name(target)}, "
                            f"which {name(source)} does not name in its DEPS")
    order = list(layers)
    for source, used in layers.items():
        included = sorted(edges.get(source, ()), key=order.index)
        print(f"{name(source)}: {', '.join(map(name, included)) or '-'}")
        for folder in used:
            if folder not in edges.get(source, ()):
                problems.append(f"{name(source)} names the layer of {folder}/ in its DEPS "
                                f"but includes none of its headers")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
