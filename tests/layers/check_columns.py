#!/usr/bin/env python3
"""Names every line of the tree's code that is wider than the tree keeps to.

    check_columns.py SOURCE_DIR MAX_COLUMNS

Code is the C++, Python, CMake and shell files below SOURCE_DIR (the build folders and git's
aside); prose and data (Markdown tables, JSON fixtures, pictures) are not. Prints FILE:LINE for
each line over MAX_COLUMNS characters and exits 1; exits 1 too when it finds no code at all.
"""

import sys
from pathlib import Path

SUFFIXES = {".cpp", ".h", ".py", ".cmake", ".sh", ".in"}
NAMES = {"CMakeLists.txt", "run"}
SKIPPED = {"build", ".git"}


def code_files(source):
    for path in sorted(source.rglob("*")):
        parts = path.relative_to(source).parts
        if parts[0] in SKIPPED or not path.is_file():
            continue
        if path.suffix in SUFFIXES or path.name in NAMES:
            yield path


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, limit = Path(argv[1]).resolve(), int(argv[2])
    files = list(code_files(source))
    if not files:
        print(f"no code below {source}: the check has nothing to read")
        return 1
    wide = []
    for path in files:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            if len(line) > limit:
                wide.append(f"{path.relative_to(source)}:{number}: {len(line)} columns")
    for line in wide:
        print(line)
    if wide:
        print(f"{len(wide)} line(s) over {limit} columns")
        return 1
    print(f"The {len(files)} files of code keep within {limit} columns")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
