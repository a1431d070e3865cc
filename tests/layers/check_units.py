#!/usr/bin/env python3
"""Reads a folder's units and their includes and names every circle of units and every file too
long to read as one concern.

    check_units.py SOURCE_DIR FOLDER MAX_LINES

A unit is a .cpp with the .h of the same name, wherever in FOLDER each lies (a public header at
the folder's top and its .cpp in a sub-folder are one unit). A unit uses another when one of its
files includes one of the other's with quotes. Prints each circle as a chain of units with the
file and line of every include on it, and each file of FOLDER over MAX_LINES lines; exits 1 when
there is any, and also when FOLDER holds no unit at all (a check that finds nothing proves
nothing); exits 0 otherwise.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SUFFIXES = {".h", ".cpp"}


def units_of(source, folder):
    """{unit: [file, ...]} for the files of `folder`, each file a path from the tree's top."""
    units = {}
    for path in sorted((source / folder).rglob("*")):
        if path.suffix in SUFFIXES:
            units.setdefault(path.stem, []).append(path.relative_to(source).as_posix())
    return units


def uses(source, units):
    """{unit: {used unit: 'file:line' of the first include that makes it so}}."""
    owner = {file: unit for unit, files in units.items() for file in files}
    graph = {unit: {} for unit in units}
    for unit, files in units.items():
        for file in files:
            lines = (source / file).read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                used = owner.get(match.group(1)) if match else None
                if used and used != unit:
                    graph[unit].setdefault(used, f"{file}:{number}")
    return graph


def circles(graph):
    """Each circle of the graph once, as a list of units that starts at its least name."""
    found = set()

    def walk(path, on_path):
        for used in sorted(graph[path[-1]]):
            if used == path[0]:
                found.add(tuple(path))
            elif used > path[0] and used not in on_path:
                walk(path + [used], on_path | {used})
    for start in sorted(graph):
        walk([start], {start})
    return sorted(list(circle) for circle in found)


def check(source, folder, max_lines):
    source = source.resolve()
    units = units_of(source, folder)
    if not units:
        return [f"{folder} holds no unit: the check has nothing to read"]
    graph = uses(source, units)
    problems = []
    for circle in circles(graph):
        steps = [f"{a} -> {b} ({graph[a][b]})" for a, b in zip(circle, circle[1:] + circle[:1])]
        problems.append("a circle of units: " + "; ".join(steps))
    for files in units.values():
        for file in files:
            count = len((source / file).read_text(encoding="utf-8", errors="replace").splitlines())
            if count > max_lines:
                problems.append(f"{file} has {count} lines, more than {max_lines}")
    return problems


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder, max_lines = argv[2], int(argv[3])
    problems = check(Path(argv[1]), folder, max_lines)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"The units of {folder} include one another in no circle, and no file of it is over "
          f"{max_lines} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
