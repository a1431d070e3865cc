#!/usr/bin/env python3
"""The include check on a small tree with planted wrong-way includes: it names each one by file
and line, in every form a wrong include can take, and lets the right ones through."""

import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_includes  # noqa: E402

ROWS = {
    "game": ["game"],
    "res": ["res"],
    "platform": ["platform", "res/templates.h", "Qt", "Wayland", "X"],
    # ui gets the public headers of platform alone, and none of Qt.
    "ui": ["ui", "game", "platform/message_map.h", "res"],
}

GOOD = {
    "game/board.h": "#pragma once\n#include <cstdint>\n",
    "game/move.cpp": '#include "game/board.h"\n#include "board.h"\n  #  include <vector>\n',
    "res/resource.h": "#pragma once\n",
    "res/templates.h": "#pragma once\n#include <span>\n",
    "platform/message_map.h": "#pragma once\n",
    "platform/desktop/title_bar.h": "#pragma once\n#include <QWidget>\n",
    "platform/dialog.cpp": '#include "platform/message_map.h"\n#include "res/templates.h"\n'
                           "#include <QWidget>\n#include <QtCore/QString>\n"
                           "#include <wayland-client.h>\n",
    "ui/battle_dlg.cpp": '#include "game/board.h"\n#include "platform/message_map.h"\n'
                         '#include "res/resource.h"\n'
                         '// #include "the/commented/out.h"\n',
}

# Each planted line, with the file and line the check must name.
PLANTED = {
    "game/combat.cpp": [
        '#include "platform/message_map.h"',  # a layer it may not use
        "#include <res/resource.h>",  # the same in angle brackets
        '#include "../platform/message_map.h"',  # counted where it lands
        "#include <QString>",  # the toolkit
        "#include <gtest/gtest.h>",  # neither standard nor ours
        '#include "generated.h"',  # nothing of the tree
    ],
    "platform/wnd.cpp": ['#include "res/templates.h"', '#include "res/resource.h"'],
    "res/resources.cpp": ['#include "res/resource.h"', "#include <QFile>",
                          "#include <wayland-client.h>"],  # a library its row does not name
    "ui/about_dlg.cpp": [
        '#include "platform/message_map.h"',
        '#include "platform/desktop/title_bar.h"',  # a private header of the layer below
        "#include <QWidget>",  # the toolkit, which only platform may use
    ],
}
EXPECTED = {
    "game/combat.cpp:1:", "game/combat.cpp:2:", "game/combat.cpp:3:", "game/combat.cpp:4:",
    "game/combat.cpp:5:", "game/combat.cpp:6:", "platform/wnd.cpp:2:", "res/resources.cpp:2:",
    "res/resources.cpp:3:", "ui/about_dlg.cpp:2:", "ui/about_dlg.cpp:3:",
}


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_main(root, rows):
    arguments = [f"{layer}={','.join(entries)}" for layer, entries in rows.items()]
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        code = check_includes.main(["check_includes.py", str(root)] + arguments)
    return code, out.getvalue()


class PlantedIncludes(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        make_tree(self.root, GOOD)

    def test_a_tree_that_keeps_to_its_rows_passes(self):
        code, out = run_main(self.root, ROWS)
        self.assertEqual(code, 0, out)

    def test_each_wrong_include_is_named_by_file_and_line(self):
        make_tree(self.root, {name: "\n".join(lines) + "\n" for name, lines in PLANTED.items()})
        code, out = run_main(self.root, ROWS)
        self.assertEqual(code, 1, out)
        named = {line.split(" ")[0] for line in out.splitlines() if ".cpp:" in line}
        self.assertEqual(named, EXPECTED, out)
        self.assertIn('game/combat.cpp:1: "platform/message_map.h" is platform/message_map.h; '
                      "game may include game and the standard library", out)

    def test_a_row_naming_what_is_not_in_the_tree_fails(self):
        rows = dict(ROWS, platform=["platform", "res/template.h"])
        code, out = run_main(self.root, rows)
        self.assertEqual(code, 1, out)
        self.assertIn("platform may include res/template.h, which is not in the tree", out)


if __name__ == "__main__":
    unittest.main()
