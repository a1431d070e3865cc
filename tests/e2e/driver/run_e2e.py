"""Runs one end-to-end test: `run_e2e.py SCRIPT TEST`. A test function that asks for `desktop` gets
a fresh X desktop of its own (`TEST.desktop_options` for another kind), one that asks for `game`
the game started on it too; one that asks for neither brings up its own (a Wayland compositor).
On a failure the screen and the game's error output are kept under E2E_ARTIFACTS for a person to
look at."""

import inspect
import importlib.util
import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop  # noqa: E402
from game import Game  # noqa: E402
from harness import Unavailable, artifacts  # noqa: E402


def load(script, name):
    # The script's own folder first, for the modules beside it.
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    found = importlib.util.spec_from_file_location("e2e_test", script)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return getattr(module, name)


def run(test, on_failure):
    try:
        test()
    except Unavailable as error:
        print(f"FAILED: this machine cannot run the test: {error}", file=sys.stderr)
        return 1
    except Exception:
        traceback.print_exc()
        on_failure()
        return 1
    return 0


def main():
    script, name = sys.argv[1], sys.argv[2]
    # What the harness names the things it keeps of a failure by.
    os.environ["E2E_TEST"] = f"{os.path.basename(script)[:-3]}.{name}"
    test = load(script, name)
    wants = inspect.signature(test).parameters
    if "desktop" not in wants and "game" not in wants:
        return run(test, lambda: None)

    with Desktop(**getattr(test, "desktop_options", {})) as desktop:
        game = None

        def with_fixtures():
            nonlocal game
            kwargs = {"desktop": desktop} if "desktop" in wants else {}
            if "game" in wants:
                game = Game(desktop)
                game.start()
                kwargs["game"] = game
            test(**kwargs)

        def keep_the_screen():
            shot = artifacts(".png")
            if shot:
                try:
                    desktop.screenshot().save_png(shot)
                    print(f"screen at the failure: {shot}", file=sys.stderr)
                except Exception as error:
                    print(f"(no screenshot: {error})", file=sys.stderr)
            # What the X server and the desktop's programs were doing, for a failure that shows
            # only a black screen.
            for name, process in desktop.programs():
                state = "running" if process.poll() is None else f"ended ({process.returncode})"
                print(f"{name}: {state}", file=sys.stderr)
            print(desktop.window_tree(), file=sys.stderr)
            if game and game.process:
                print("game's stderr:\n" + game.stderr(), file=sys.stderr)

        return run(with_fixtures, keep_the_screen)


if __name__ == "__main__":
    sys.exit(main())
