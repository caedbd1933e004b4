#!/usr/bin/env python3
"""Checks the layer rule of the application module (docs/architecture.md).

The build writes a manifest, one "<layer> <path>" a line: the module's files
(paths relative to src/app), each in the layer of its folder (the folder
table of src/app/layers.cmake), and, for the test run, the test programs
(paths relative to the project). The check fails when
  - a file includes a header of a layer above its own;
  - with --below LOWER:UPPER, a file of the folder LOWER includes a header
    of the folder UPPER of the same layer;
  - a C++ or QML file under src/app is in a folder that no layer owns, or
    in the folders of two layers;
  - with --qml-colours, a view under src/app writes a colour itself instead
    of taking it from AppTheme.
Each failure is one line "path:line: what is wrong".
"""
import argparse
import os
import re
import sys

RANKS = {"base": 0, "data": 1, "shell": 2, "app": 3}
FOLDER_TABLE = "src/app/layers.cmake"
SOURCE_SUFFIXES = (".cpp", ".h", ".qml")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# A colour written in a view: "#rrggbb" and the like, a named colour, or a
# colour built from numbers. "transparent" is the absence of a colour.
HEX_COLOUR = re.compile(r'"#[0-9A-Fa-f]{3,8}"')
NAMED_COLOUR = re.compile(
    r'"(white|black|red|green|blue|yellow|orange|gold|grey|gray|lightgrey|lightgray|darkgrey|darkgray|'
    r'silver|navy|purple|magenta|cyan|pink|brown|crimson|teal|lime|maroon|olive)"', re.IGNORECASE)
BUILT_COLOUR = re.compile(r'\bQt\.(rgba|rgb|hsla|hsl|hsva|hsv)\(\s*[0-9.]')


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as manifest:
        for line in manifest:
            line = line.strip()
            if line:
                layer, file = line.split(" ", 1)
                entries.append((layer, file))
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the project's source folder")
    parser.add_argument("--manifest", required=True, help="the module's files by layer")
    parser.add_argument("--tests", help="the test programs by layer")
    parser.add_argument("--qml-colours", action="store_true", help="also check the views' colours")
    parser.add_argument("--below", action="append", default=[], metavar="LOWER:UPPER",
                        help="a folder of a layer that includes nothing of another folder of that layer")
    args = parser.parse_args()
    below = set()
    for pair in args.below:
        lower, upper = pair.split(":", 1)
        below.add((lower, upper))

    app_dir = os.path.join(args.root, "src", "app")
    problems = []
    layer_of = {}  # path relative to src/app -> layer
    for layer, file in read_manifest(args.manifest):
        if file in layer_of:
            problems.append(f"src/app/{file}:1: in a folder of the {layer_of[file]} and of the {layer} layers "
                            f"({FOLDER_TABLE})")
        layer_of[file] = layer

    # Headers generated from a template ("l10n/l10n.h.in") belong where the
    # .cpp of the same name does.
    for folder, _, names in os.walk(app_dir):
        for name in names:
            relative = os.path.relpath(os.path.join(folder, name), app_dir)
            if relative.endswith(".h.in"):
                header = relative[: -len(".in")]
                owner = layer_of.get(header[: -len(".h")] + ".cpp")
                if owner:
                    layer_of.setdefault(header, owner)
            elif relative.endswith(SOURCE_SUFFIXES) and relative not in layer_of:
                if os.sep in relative:
                    where = f"in the folder {relative.split(os.sep, 1)[0]}/, which no layer owns"
                else:
                    where = "at the top of src/app, which holds only the entry point and the root view"
                problems.append(
                    f"src/app/{relative}:1: {where}; put the file in a layer's folder, or name its folder "
                    f"in the folder table of {FOLDER_TABLE}")

    def top_folder(relative):
        return relative.split("/", 1)[0] if "/" in relative else ""

    def check_includes(path, display, layer, own_dir, folder):
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                name = match.group(1)
                target = name if name in layer_of else os.path.normpath(os.path.join(own_dir, name))
                target_layer = layer_of.get(target)
                if target_layer and RANKS[target_layer] > RANKS[layer]:
                    problems.append(
                        f"{display}:{number}: the {layer} layer includes \"{name}\" of the {target_layer} "
                        f"layer above it")
                elif target_layer and (folder, top_folder(target)) in below:
                    problems.append(
                        f"{display}:{number}: {folder}/ includes \"{name}\" of {top_folder(target)}/, which "
                        f"lies above it ({FOLDER_TABLE})")

    for file, layer in sorted(layer_of.items()):
        path = os.path.join(app_dir, file)
        if file.endswith((".cpp", ".h")) and os.path.isfile(path):
            check_includes(path, f"src/app/{file}", layer, os.path.dirname(file), top_folder(file))
        elif file.endswith(".h") and os.path.isfile(path + ".in"):
            check_includes(path + ".in", f"src/app/{file}.in", layer, os.path.dirname(file), top_folder(file))

    if args.tests:
        for layer, file in read_manifest(args.tests):
            # A test may bring two folders of its layer together.
            check_includes(os.path.join(args.root, file), file, layer, "", "")

    if args.qml_colours:
        for file in sorted(f for f in layer_of if f.endswith(".qml")):
            with open(os.path.join(app_dir, file), encoding="utf-8") as view:
                for number, line in enumerate(view, 1):
                    code = line.split("//", 1)[0]
                    if HEX_COLOUR.search(code) or NAMED_COLOUR.search(code) or BUILT_COLOUR.search(code):
                        problems.append(
                            f"src/app/{file}:{number}: a colour written in the view; take it from AppTheme")

    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
