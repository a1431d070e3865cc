"""The program started as a player starts it: its window, its first board, its way out, and what
it says where there is no display to start on."""

import os
import subprocess
import tempfile

from harness import Ended, exit_status, game_program, read_text, wait_for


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


def test_an_unreachable_display_is_named_in_one_line():
    # No server answers on these: a display number nobody uses, a name that is no display, a
    # Wayland socket that is not there; Qt would abort (status 134) with advice to reinstall.
    x, wayland = ":987", "orvane-e2e-no-such-socket"
    cases = [({"DISPLAY": x}, [f'X display "{x}"']),
             ({"DISPLAY": "not a display"}, ['X display "not a display"']),
             ({"WAYLAND_DISPLAY": wayland}, ["Wayland socket", wayland]),
             ({"DISPLAY": x, "WAYLAND_DISPLAY": wayland},
              [f'X display "{x}"', "Wayland socket", wayland]),
             ({"DISPLAY": x, "QT_QPA_PLATFORM": "xcb"}, [f'X display "{x}"'])]
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
        for env, named in cases:
            done = subprocess.run([game_program()], env=dict(base, XDG_RUNTIME_DIR=runtime, **env),
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=30)
            said = done.stderr.splitlines()
            assert done.returncode == 1, (env, done.returncode, done.stderr)
            assert len(said) == 1 and all(n in said[0] for n in named), (env, done.stderr)
            assert "einstall" not in said[0], (env, done.stderr)


def start_and_leave(desktop, env):
    """Starts the game in exactly this environment on the desktop's X server, waits for its
    window, ends it with Esc; returns its error output."""
    stderr_path = os.path.join(desktop.home, "orvane.stderr")
    with open(stderr_path, "wb") as stderr:
        process = desktop.processes.start([game_program()], env, stdout=subprocess.DEVNULL,
                                          stderr=stderr)

    def window():
        if process.poll() is not None:
            raise Ended(f"the game exited with status {process.returncode}: "
                        f"{read_text(stderr_path)}")
        return desktop.xdotool("search", "--onlyvisible", "--pid", process.pid,
                               "--name", "^Orvane$").split()

    found = wait_for(window, "the game's window")
    desktop.xdotool("windowactivate", "--sync", found[0])
    desktop.key("Escape")
    assert exit_status(process, timeout=30) == 0, read_text(stderr_path)
    return read_text(stderr_path)


def test_a_good_x_display_starts_quietly_beside_a_stale_wayland_or_no_runtime_folder(desktop):
    # Qt tries Wayland first where WAYLAND_DISPLAY is set; the X display that answers then is
    # the one the window opens on, and the Wayland socket that did not is no news. Without
    # XDG_RUNTIME_DIR Qt takes a folder of its own in /tmp.
    stale = dict(desktop.env, WAYLAND_DISPLAY="orvane-e2e-gone")
    no_runtime = {k: v for k, v in desktop.env.items() if k != "XDG_RUNTIME_DIR"}
    # Both at once: libwayland itself says that it has no runtime folder to look in.
    both = dict(no_runtime, WAYLAND_DISPLAY="orvane-e2e-gone")
    for name, env in (("a stale WAYLAND_DISPLAY", stale), ("no XDG_RUNTIME_DIR", no_runtime),
                      ("both", both)):
        said = start_and_leave(desktop, env)
        assert said == "", f"{name}: {said}"


test_a_good_x_display_starts_quietly_beside_a_stale_wayland_or_no_runtime_folder.desktop_options = {
    "accessibility": False}
