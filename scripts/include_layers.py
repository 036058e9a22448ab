#!/usr/bin/env python3
"""Fails an include that points up the layers of the tree, naming the file and line.

The layers, lowest first (a folder may include its own layer and those beneath it):
    win32 < base < abi < glue, design, apply < fir and the processes (parametric, graphic,
          paragraphic and any folder holding its FOLDER_module.h) < plugin < host < tools
A header of src/ is included by its path from src/ ("abi/edit_context.h"); only a header of the
including file's own folder may be named plainly. Folders of one layer may include each other but
not in a loop. tests/, bench/ and fuzz/ may include anything and are not read.

Run from the top of the tree with the files to read on the command line (git ls-files).
"""

import os
import re
import sys

LAYERS = [
    ["win32"],
    ["base"],
    ["abi"],
    ["glue", "design", "apply", "resources"],
    ["fir", "parametric", "graphic", "paragraphic"],
    ["plugin"],
    ["host"],
    ["tools"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# A folder of src/ holding a process descriptor (FOLDER/FOLDER_module.h) is a process, whether
# named above or not.
for _folder in os.listdir("src"):
    if os.path.exists(os.path.join("src", _folder, _folder + "_module.h")):
        RANK.setdefault(_folder, RANK["parametric"])
SOURCE_FOLDERS = {folder for folder in RANK if os.path.isdir(os.path.join("src", folder))}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

# Every header of src/ by its plain name.
SOURCE_HEADERS = {name for _, _, files in os.walk("src") for name in files if name.endswith(".h")}


def outside_headers():
    """The layer of each header that host/, tools/ and win32/ reach through their include paths,
    by its plain name; a name two layers share is left out."""
    homes = {}
    for top in ("host", "tools", "win32"):
        for folder, _, files in os.walk(top):
            for name in files:
                if name.endswith(".h"):
                    homes.setdefault(name, set()).add(top)
    return {name: tops.pop() for name, tops in homes.items() if len(tops) == 1}


OUTSIDE_HEADERS = outside_headers()


def layer_of(path):
    """The layer folder a file of the tree belongs to, or None for one that is not checked."""
    parts = path.split("/")
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    if parts[0] in ("host", "tools", "win32"):
        return parts[0]
    return None


def target_of(including, name):
    """The layer folder of the header `name` included by `including`, or None when it is not ours."""
    here = os.path.dirname(including)
    if os.path.exists(os.path.join(here, name)):
        return layer_of(os.path.join(here, name))
    first = name.split("/")[0]
    if "/" in name and first in SOURCE_FOLDERS and os.path.exists(os.path.join("src", name)):
        return first
    return OUTSIDE_HEADERS.get(name)


def loops(edges):
    """A fault for each loop among folders of one layer, named by an include on it."""
    found = []
    for start in sorted(edges):
        stack = [(start, [start])]
        while stack:
            folder, trail = stack.pop()
            for target in sorted(edges.get(folder, {})):
                if target == start and trail[0] == min(trail):
                    steps = trail + [start]
                    where = ", ".join(edges[a][b] for a, b in zip(steps, steps[1:]))
                    found.append(f"{where}: the folders {' -> '.join(steps)} include each other")
                elif target not in trail:
                    stack.append((target, trail + [target]))
    return found


def check_file(path, faults, edges):
    """Adds the faults of one file's includes; notes where it includes another folder of its layer."""
    folder = layer_of(path)
    if folder is None:
        return
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            name, where = match.group(1), f"{path}:{number}"
            target = target_of(path, name)
            if target is None:
                if os.path.basename(name) in SOURCE_HEADERS:
                    faults.append(f'{where}: "{name}" is not named by its path from src/')
            elif RANK[target] > RANK[folder]:
                faults.append(f'{where}: {folder}/ includes "{name}" of {target}/, a layer above it')
            elif target != folder and RANK[target] == RANK[folder]:
                edges.setdefault(folder, {}).setdefault(target, where)


def main(paths):
    faults = []
    edges = {}
    for path in paths:
        check_file(path, faults, edges)
    faults.extend(loops(edges))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
