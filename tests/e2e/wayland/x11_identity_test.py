"""The game's window on X names the desktop id as its window class, which the desktop entry's
StartupWMClass also names, so that a dock or task switcher finds the entry and its icon.

CTest runs each test as e2e.x11_identity_test.NAME through driver/run_e2e.py.
"""

import subprocess

from harness import Ended, desktop_id, game_program, need, wait_for


def test_window_class_is_the_desktop_id(desktop):
    xprop = need("xprop", "x11-utils")
    game = desktop.start([game_program()], env={"QT_QPA_PLATFORM": "xcb"},
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def window():
        if game.poll() is not None:
            raise Ended(f"the game ended ({game.returncode}): {game.stderr.read()}")
        found = desktop.xdotool("search", "--name", "^Orvane$").split()
        return found[0] if found else None
    wid = wait_for(window, "the game's window on X")
    wm_class = subprocess.run([xprop, "-id", wid, "WM_CLASS"], env=desktop.env,
                              capture_output=True, text=True, check=True).stdout
    # WM_CLASS(STRING) = "<instance>", "<class>"
    assert wm_class.strip().endswith(f'"{desktop_id()}"'), wm_class


# A bare X server: the window class is the program's own, whatever a window manager or bus does.
test_window_class_is_the_desktop_id.desktop_options = {"window_manager": False,
                                                       "accessibility": False}
