"""The game's window on X names the desktop id as its window class, which the desktop entry's
StartupWMClass also names, so that a dock or task switcher finds the entry and its icon.

Run one test: python3 x11_identity_test.py NAME.
"""

import os
import subprocess
import sys

from compositor import Unavailable, need, wait_for

APP_ID = os.environ.get("ORVANE_APP_ID", "")


def test_window_class_is_the_desktop_id():
    xvfb, xdotool, xprop = need("Xvfb", "xvfb"), need("xdotool", "xdotool"), need("xprop", "x11-utils")
    exe = os.environ.get("ORVANE_EXE")
    if not exe or not os.access(exe, os.X_OK):
        raise Unavailable(f"ORVANE_EXE does not name the built game: {exe!r}")
    read, write = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write), "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    game = None
    try:
        with os.fdopen(read) as numbers:
            display = ":" + numbers.readline().strip()
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY",)}
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        game = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)

        def window():
            if game.poll() is not None:
                raise AssertionError(f"the game ended ({game.returncode}): {game.stderr.read()}")
            found = subprocess.run([xdotool, "search", "--name", "^Orvane$"], env=env,
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found else None
        wid = wait_for(window, "the game's window on X")
        wm_class = subprocess.run([xprop, "-id", wid, "WM_CLASS"], env=env, capture_output=True,
                                  text=True, check=True).stdout
        # WM_CLASS(STRING) = "<instance>", "<class>"
        assert wm_class.strip().endswith(f'"{APP_ID}"'), wm_class
    finally:
        for proc in (game, server):
            if proc and proc.poll() is None:
                proc.terminate()
                proc.wait(10)


if __name__ == "__main__":
    name = sys.argv[1] if len(sys.argv) > 1 else ""
    if not name.startswith("test_") or name not in globals() or not APP_ID:
        print(f"usage: ORVANE_APP_ID=... {sys.argv[0]} test_NAME", file=sys.stderr)
        sys.exit(2)
    globals()[name]()
    print(f"{name}: passed")
