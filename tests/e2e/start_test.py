"""The program started as a player starts it: its window, its first board, its way out, and what
it says where there is no display to start on."""

import os
import subprocess
import tempfile

from harness import game_program


def test_window_shows_board_and_focus_on_blue_list(game):
    window = game.main_window()
    x, y, width, height = game.extents(game.control("filler", None, window))
    assert (width, height) == (932, 600), f"client area {width}x{height}"
    # Blue moves first, and the keyboard is on its list.
    game.wait_focus("combo box")
    board = game.board()
    # The field is black where nothing stands (the middle of the board at the start).
    assert board.pixel(400, 300) == (0, 0, 0), board.pixel(400, 300)


def test_file_exit_ends_program(game):
    game.click(game.control("menu item", "File"))
    game.click(game.control("menu item", "Exit"))
    assert game.exited() == 0


def test_without_a_display_it_says_so_and_exits_1():
    # What Qt would start on: X or Wayland, named or left to it; the command line's platform wins
    # over the environment's.
    cases = [({}, []), ({"QT_QPA_PLATFORM": "xcb"}, []), ({"QT_QPA_PLATFORM": "wayland"}, []),
             ({"QT_QPA_PLATFORM": "wayland;xcb"}, []),
             ({"QT_QPA_PLATFORM": "offscreen"}, ["-platform", "xcb"])]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
        for env, args in cases:
            done = subprocess.run([game_program(), *args],
                                  env=dict(base, XDG_RUNTIME_DIR=runtime, **env),
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=30)
            said = done.stderr.splitlines()
            assert done.returncode == 1, (env, args, done.returncode, done.stderr)
            assert len(said) == 1 and "DISPLAY (X)" in said[0] and "WAYLAND_DISPLAY" in said[0], \
                (env, args, done.stderr)
