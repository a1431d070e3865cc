#!/usr/bin/env python3
"""The units check on a small tree with a planted circle and an over-long file: it names the
circle with each include on it and the file with its length, and lets a tree without either
through."""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_units  # noqa: E402

# wnd.h at the top, its .cpp in a sub-folder: one unit. kinds uses wnd, wnd uses nothing.
GOOD = {
    "lib/wnd.h": "#pragma once\n",
    "lib/core/wnd.cpp": '#include "lib/wnd.h"\n#include <vector>\n',
    "lib/core/kinds.h": '#pragma once\n#include "lib/wnd.h"\n',
    "lib/core/kinds.cpp": '#include "lib/core/kinds.h"\n',
}


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_main(root, folder="lib", max_lines=10):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        code = check_units.main(["check_units.py", str(root), folder, str(max_lines)])
    return code, out.getvalue()


class PlantedUnits(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        make_tree(self.root, GOOD)

    def test_a_tree_without_circles_or_long_files_passes(self):
        code, out = run_main(self.root)
        self.assertEqual(code, 0, out)

    def test_a_circle_through_a_cpp_is_named_with_each_include(self):
        # wnd.cpp reaches kinds, whose header reaches wnd.h: one circle of two units.
        make_tree(self.root, {"lib/core/wnd.cpp": '#include "lib/wnd.h"\n'
                                                  '#include "lib/core/kinds.h"\n'})
        code, out = run_main(self.root)
        self.assertEqual(code, 1, out)
        self.assertEqual(out.splitlines(), [
            "a circle of units: kinds -> wnd (lib/core/kinds.h:2); "
            "wnd -> kinds (lib/core/wnd.cpp:2)"])

    def test_a_long_file_is_named_with_its_length(self):
        make_tree(self.root, {"lib/core/kinds.cpp": "//\n" * 11})
        code, out = run_main(self.root)
        self.assertEqual(code, 1, out)
        self.assertEqual(out.splitlines(), ["lib/core/kinds.cpp has 11 lines, more than 10"])

    def test_a_folder_without_units_fails(self):
        code, out = run_main(self.root, folder="nothing")
        self.assertEqual(code, 1, out)


if __name__ == "__main__":
    unittest.main()
