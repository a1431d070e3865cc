#!/usr/bin/env python3
"""Reads every include of the layer folders against the layer table and names each wrong one.

    check_includes.py SOURCE_DIR LAYER=ENTRY,ENTRY,... ...

One argument a layer: its folder's name, then what its files may include: folders of the tree,
single headers of it, and the names of system libraries (Qt for the toolkit's headers, Wayland
for the Wayland client library's, X for the X protocol's C binding). The C++ standard library is
open to all.
An include is ours when it names a file of the tree, with quotes or angle brackets, relative to
the including file or to the tree's top; so a path like "../platform/wnd.h" counts where it
lands. Prints FILE:LINE: ... for each wrong include and exits 1; exits 0 when there is none.
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl"}

# The headers of the C++ standard library, with the C library's under their C++ names.
STANDARD_HEADERS = set("""
    algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
    condition_variable coroutine deque exception execution expected filesystem format
    forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream
    istream iterator latch limits list locale map mdspan memory memory_resource mutex new numbers
    numeric optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
    shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stdfloat
    stop_token streambuf string string_view syncstream system_error thread tuple type_traits
    typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
    cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
    cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())


# The system libraries a row may name, each with how its headers are told apart.
LIBRARIES = {
    # <QString>, <QtWidgets/QWidget>, <QtCore>: every Qt header's first part starts with Q.
    "Qt": lambda name: re.fullmatch(r"Q[A-Za-z0-9_]*", name.split("/")[0]) is not None,
    # <wayland-client.h>, <wayland-client-protocol.h>
    "Wayland": lambda name: re.fullmatch(r"wayland-[a-z-]+\.h", name) is not None,
    # <xcb/xcb.h>: the X protocol's C binding
    "X": lambda name: re.fullmatch(r"xcb/[a-z_]+\.h", name) is not None,
}


def library_of(name):
    return next((library for library, owns in LIBRARIES.items() if owns(name)), None)


def our_file(source, including, quote, name):
    """The included file as a path from the tree's top, if it is one of ours."""
    candidates = [including.parent / name] if quote == '"' else []
    candidates.append(source / name)
    for candidate in candidates:
        path = candidate.resolve()
        if path.is_file() and path.is_relative_to(source):
            return path.relative_to(source).as_posix()
    return None


def allowed(entries, target):
    return any(target == e or target.startswith(e + "/") for e in entries if e not in LIBRARIES)


def describe(layer, entries):
    return f"{layer} may include {', '.join(entries)} and the standard library"


def check(source, rows):
    """Every wrong include of the layers in rows (layer -> entries), as 'file:line: why' lines,
    and how many includes were read."""
    source = source.resolve()
    problems = []
    read = 0
    for layer, entries in rows.items():
        for entry in entries:
            if entry not in LIBRARIES and not (source / entry).exists():
                problems.append(
                    f"layer table: {layer} may include {entry}, which is not in the tree")
        entries = [layer] + [e for e in entries if e != layer]
        files = sorted(p for p in (source / layer).rglob("*") if p.suffix in SOURCE_SUFFIXES)
        for path in files:
            shown = path.relative_to(source).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                read += 1
                quote, name = match.groups()
                target = our_file(source, path, quote, name)
                where = f"{shown}:{number}: {quote}{name}{'>' if quote == '<' else quote}"
                if target is not None:
                    if not allowed(entries, target):
                        problems.append(f"{where} is {target}; {describe(layer, entries)}")
                elif quote == '"':
                    problems.append(f"{where} is no file of the tree")
                elif library_of(name):
                    if library_of(name) not in entries:
                        problems.append(f"{where} is {library_of(name)}'s; "
                                        f"{describe(layer, entries)}")
                elif name not in STANDARD_HEADERS:
                    problems.append(f"{where} is not of the standard library; "
                                    f"{describe(layer, entries)}")
    return problems, read


def parse_rows(arguments):
    rows = {}
    for argument in arguments:
        layer, _, entries = argument.partition("=")
        rows[layer] = [e for e in entries.split(",") if e]
    return rows


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source = Path(argv[1])
    rows = parse_rows(argv[2:])
    problems, read = check(source, rows)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} wrong-way include(s); the rows are in cmake/layers.cmake")
        return 1
    print(f"All {read} includes of {', '.join(rows)} run the way cmake/layers.cmake allows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
