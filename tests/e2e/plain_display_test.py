"""The program on a plain X display: an X server and a window manager, and no session bus, so no
accessibility bus either; and the same with no usable font. Played from the screen alone: a move
by a click on the board, then Esc. On the sanitizers' build the exit status and the error output
carry their reports, so a clean run is exit 0 with nothing of them said."""

import os
import subprocess

from game import BOARD_SIZE, SHIPS, square_shown
from harness import Image, exit_status, game_program, read_text, wait_for

# What the sanitizers begin their reports with.
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
FONT_WARNING = "No usable font"


def board_origin(desktop, window):
    """Where the board's top-left pixel is on the screen: the client area is the bottom of the
    window, below its menu bar."""
    out = subprocess.run(["xwininfo", "-id", window], env=desktop.env, capture_output=True,
                         text=True, timeout=10).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    left = int(values["Absolute upper-left X"])
    top = int(values["Absolute upper-left Y"]) + int(values["Height"]) - BOARD_SIZE[1]
    return left, top


def chosen(desktop, origin, side):
    """Whether the board frames the square of that side's first ship: it is that side's turn."""
    _, x, y, reach = SHIPS[side][0]
    shot = desktop.screenshot()
    left, top = origin
    width, height = BOARD_SIZE
    rows = [shot.data[((top + row) * shot.width + left) * 3:][:width * 3] for row in range(height)]
    return square_shown(Image(width, height, b"".join(rows)), x, y, reach)


def start_the_game(desktop, env=None):
    """Starts the game and waits for its window: (process, window, path of its error output)."""
    stderr_path = os.path.join(desktop.home, "orvane.stderr")
    with open(stderr_path, "wb") as stderr:
        process = desktop.start([game_program()], env=env, stdout=subprocess.DEVNULL,
                                stderr=stderr)

    def window():
        if process.poll() is not None:
            raise AssertionError(f"the game exited with status {process.returncode}: "
                                 f"{read_text(stderr_path)}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid),
                                "--name", "^Orvane$"], env=desktop.env, capture_output=True,
                               text=True, timeout=10).stdout.split()
        return found[0] if found else None

    return process, wait_for(window, "the game's window"), stderr_path


def play_a_move_and_leave(desktop, env=None):
    """Starts the game, moves Hammer, ends the game with Esc; returns its error output."""
    process, game_window, stderr_path = start_the_game(desktop, env)
    desktop.xdotool("windowactivate", "--sync", game_window)
    origin = board_origin(desktop, game_window)
    wait_for(lambda: chosen(desktop, origin, "Blue"), "Hammer's square: Blue to move")
    _, x, y, _ = SHIPS["Blue"][0]
    desktop.click(origin[0] + x + 50, origin[1] + y + 40)
    wait_for(lambda: chosen(desktop, origin, "Red"), "Ranger's square: Red to move")
    desktop.key("Escape")
    status = exit_status(process, timeout=30)
    said = read_text(stderr_path)
    assert status == 0, f"exit status {status}: {said}"
    assert not any(report in said for report in REPORTS), said
    return said


def test_a_move_and_esc_on_a_display_without_session_bus(desktop):
    said = play_a_move_and_leave(desktop)
    assert FONT_WARNING not in said, said


test_a_move_and_esc_on_a_display_without_session_bus.desktop_options = {
    "accessibility": False, "session_bus": False}


def no_fonts(desktop):
    """The environment of a font configuration whose only folder is empty."""
    folder = os.path.join(desktop.home, "no-fonts")
    os.mkdir(folder)
    config = os.path.join(desktop.home, "fonts.conf")
    with open(config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                f"<fontconfig><dir>{folder}</dir><cachedir>{folder}-cache</cachedir>"
                "</fontconfig>\n")
    return {"FONTCONFIG_FILE": config}


def test_a_move_and_esc_without_any_usable_font(desktop):
    said = play_a_move_and_leave(desktop, env=no_fonts(desktop))
    warnings = [line for line in said.splitlines() if line.startswith(FONT_WARNING)]
    assert len(warnings) == 1, said


def test_lists_and_menus_opened_again_and_again_without_fonts_add_nothing_to_stderr(desktop):
    # Every item of a menu or list drawn without a font once cost a line of Qt's; the one
    # warning of the missing fonts is all a run should say, however long it is played.
    process, game_window, stderr_path = start_the_game(desktop, no_fonts(desktop))
    desktop.xdotool("windowactivate", "--sync", game_window)
    origin = board_origin(desktop, game_window)
    wait_for(lambda: chosen(desktop, origin, "Blue"), "Hammer's square: Blue to move")

    def popups():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               env=desktop.env, capture_output=True, text=True, timeout=10)
        return [w for w in found.stdout.split() if w != game_window]

    def open_and_close(keys, what):
        for _ in range(10):
            desktop.key(*keys)
            wait_for(popups, f"{what} open")
            desktop.key("Escape")
            wait_for(lambda: not popups(), f"{what} closed")

    def said_so_far():
        return [line for line in read_text(stderr_path).splitlines()
                if not line.startswith(FONT_WARNING)]

    # The list with the keyboard, the File and Help menus and the system menu (F10, Left: the
    # window manager keeps Alt+Space), on Blue's turn; then the Red list, on Red's.
    open_and_close(["alt+Down"], "the Blue list")
    open_and_close(["F10"], "the File menu")
    open_and_close(["alt+h"], "the Help menu")
    open_and_close(["F10", "Left"], "the system menu")
    assert said_so_far() == [], read_text(stderr_path)
    _, x, y, _ = SHIPS["Blue"][0]
    desktop.click(origin[0] + x + 50, origin[1] + y + 40)
    wait_for(lambda: chosen(desktop, origin, "Red"), "Ranger's square: Red to move")
    open_and_close(["alt+Down"], "the Red list")
    desktop.key("Escape")
    assert exit_status(process, timeout=30) == 0, read_text(stderr_path)
    said = read_text(stderr_path)
    assert said_so_far() == [] and len(said.splitlines()) == 1, said


test_lists_and_menus_opened_again_and_again_without_fonts_add_nothing_to_stderr.desktop_options = {
    "accessibility": False, "session_bus": False}


test_a_move_and_esc_without_any_usable_font.desktop_options = {
    "accessibility": False, "session_bus": False}


def test_the_x_server_gone_under_the_game_ends_it_with_status_1(desktop):
    # Qt's X plug-in ends the program with status 1 when its connection breaks; the sanitizers'
    # build must end the same way, with nothing of theirs to report.
    process, game_window, stderr_path = start_the_game(desktop)
    wait_for(lambda: chosen(desktop, board_origin(desktop, game_window), "Blue"),
             "the first board painted")
    server = desktop.processes.running[0]
    assert os.path.basename(str(server.args[0])) == "Xvfb", server.args
    server.kill()
    status = exit_status(process, timeout=30)
    said = read_text(stderr_path)
    assert status == 1, f"exit status {status}: {said}"
    assert not any(report in said for report in REPORTS), said
    assert len(said.splitlines()) == 1, said


test_the_x_server_gone_under_the_game_ends_it_with_status_1.desktop_options = {
    "accessibility": False, "session_bus": False}
