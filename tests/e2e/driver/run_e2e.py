"""Runs one end-to-end test: `run_e2e.py SCRIPT TEST`. The test function gets a fresh desktop of
its own (argument `desktop`) and, if it asks for `game`, the game started on it. On a failure the
screen and the game's error output are kept under E2E_ARTIFACTS for a person to look at."""

import inspect
import importlib.util
import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop, Unavailable  # noqa: E402
from game import Game  # noqa: E402


def main():
    script, name = sys.argv[1], sys.argv[2]
    spec = importlib.util.spec_from_file_location("e2e_test", script)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    test = getattr(module, name)
    wants = inspect.signature(test).parameters
    options = getattr(test, "desktop_options", {})
    artifacts = os.environ.get("E2E_ARTIFACTS")
    with Desktop(**options) as desktop:
        game = None
        try:
            kwargs = {"desktop": desktop} if "desktop" in wants else {}
            if "game" in wants:
                game = Game(desktop).start()
                kwargs["game"] = game
            test(**kwargs)
        except Unavailable as error:
            print(f"FAILED: this machine cannot run the test: {error}", file=sys.stderr)
            return 1
        except Exception:
            traceback.print_exc()
            if artifacts:
                os.makedirs(artifacts, exist_ok=True)
                stem = os.path.join(artifacts, f"{os.path.basename(script)[:-3]}.{name}")
                try:
                    desktop.screenshot().save_png(stem + ".png")
                    print(f"screen at the failure: {stem}.png", file=sys.stderr)
                except Exception as error:
                    print(f"(no screenshot: {error})", file=sys.stderr)
            if game:
                print("game's stderr:\n" + game.stderr(), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
