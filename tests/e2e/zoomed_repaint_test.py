"""The window drawn smaller than its layout, on screens too small for it: after every kind of
change a player makes (a move, a fight, the target moved by keys, a list choice) each device
pixel of the window is what a whole new drawing of it gives, so no partial repaint leaves a
pixel of what was there before."""

import time

from game import SHIPS, Game
from harness import Image, artifacts, wait_for


def window_pixels(desktop, game):
    x, y, width, height = game.geometry()
    shot = desktop.screenshot()
    rows = [shot.data[((row * shot.width) + x) * 3:((row * shot.width) + x + width) * 3]
            for row in range(y, y + height)]
    return Image(width, height, b"".join(rows))


def settled(desktop, game):
    """The window's pixels once two looks 150 ms apart agree."""
    def still():
        first = window_pixels(desktop, game)
        time.sleep(0.15)
        return first if window_pixels(desktop, game).data == first.data else None
    return wait_for(still, "the window to stop changing")


def check_whole(desktop, game, step):
    """The window as the changes of `step` left it equals a drawing of the whole window. Covering
    it would not do: Qt shows an uncovered window again from its store of what it drew, stale
    pixels and all. A window that changes size draws itself whole into a new store, so the window
    is made a pixel wider and given its size back (no window manager on these desktops, which
    would hold a fixed-size window to its size)."""
    before = settled(desktop, game)
    x, y, width, height = game.geometry()
    desktop.xdotool("windowsize", "--sync", game.window_id, width + 1, height)
    wait_for(lambda: game.geometry()[2] == width + 1, "the window a pixel wider")
    desktop.xdotool("windowsize", "--sync", game.window_id, width, height)
    wait_for(lambda: game.geometry()[2] == width, "the window its own size again")
    after = settled(desktop, game)
    if after.data != before.data:
        stale = [(px, py) for py in range(height) for px in range(width)
                 if before.pixel(px, py) != after.pixel(px, py)]
        for image, name in ((before, "partial"), (after, "whole")):
            path = artifacts(f".{step.replace(' ', '-')}.{name}.png")
            if path:
                image.save_png(path)
        xs, ys = [p[0] for p in stale], [p[1] for p in stale]
        raise AssertionError(f"{step}: {len(stale)} pixels differ from a whole drawing, within "
                             f"{min(xs)},{min(ys)} to {max(xs)},{max(ys)}: {stale[:8]}")


def play_and_check(desktop):
    game = Game(desktop).start()
    assert game.board_scale < 1, f"shown at {game.board_scale}"
    check_whole(desktop, game, "the first drawing")
    blue, red = game.fleet_list("Blue"), game.fleet_list("Red")
    game.wait_focus_on(blue, "the Blue list")

    # A list choice by keys: Nightstalker, its square framed and its figures in the panel.
    game.press("Down", "Down")
    wait_for(lambda: game.shown_ship(blue) == SHIPS["Blue"][2][0], "Nightstalker chosen")
    check_whole(desktop, game, "Nightstalker chosen")

    game.click_board(254, 183)
    game.wait_turn("Red")
    check_whole(desktop, game, "Nightstalker moved")

    # Ranger out of its base towards Nightstalker; Nightstalker on; Ranger into its reach. Each
    # click a few pixels inside the ship's square: one on its edge may round to a pixel past it.
    game.click_board(517, 442)
    game.wait_turn("Blue")
    check_whole(desktop, game, "Ranger moved")
    game.click_board(386, 316)
    game.wait_turn("Red")
    game.click_board(400, 330)
    game.wait_turn("Blue")
    check_whole(desktop, game, "Ranger fought Nightstalker")

    # The board by keys: the target on the chosen ship, moved by the arrows, then a move there.
    game.press("shift+Tab")
    time.sleep(0.3)
    check_whole(desktop, game, "the board focused")
    game.press("Right", "Right", "Down", "shift+Right", "shift+Down")
    check_whole(desktop, game, "the target moved")
    game.press("space")
    game.wait_turn("Red")
    check_whole(desktop, game, "a move by keys")

    # A list choice by a click and keys in the open list.
    game.click(red)
    game.wait_popup()
    game.press("Down", "Return")
    game.wait_no_popup()
    wait_for(lambda: game.shown_ship(red) == SHIPS["Red"][1][0], "the Red list to show Hunter")
    check_whole(desktop, game, "Hunter chosen")
    game.press("Escape")
    assert game.exited() == 0


def test_a_netbook_screen_repaints_whole_pixels(desktop):
    play_and_check(desktop)


test_a_netbook_screen_repaints_whole_pixels.desktop_options = {
    "width": 1024, "height": 600, "window_manager": False}


def test_an_800_by_600_screen_repaints_whole_pixels(desktop):
    play_and_check(desktop)


test_an_800_by_600_screen_repaints_whole_pixels.desktop_options = {
    "width": 800, "height": 600, "window_manager": False}
