"""The board's pictures on the real screen at scales 1, 2 and 3: a ship's copy lies where it lies
at scale 1 and holds, device pixel for device pixel, the picture drawn for that scale (the bitmap
at 1, the 2x or 3x art above), never the bitmap magnified."""

import os

from pictures import read_bmp, read_png

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "bitmaps")

# At the start: ships whose copies nothing else covers above their names, with their picture,
# the copy's top-left on the board and how many rows of it lie above the name.
SHIPS = [
    ("Hammer", 133, (32, 7), 36, 25),
    ("ESS Burke", 141, (620, 507), 60, 18),
]


def picture(bitmap, scale):
    if scale == 1:
        return read_bmp(os.path.join(RES, f"{bitmap}.bmp"))
    return read_png(os.path.join(RES, f"{bitmap}@{scale}x.png"))


def check_pictures(game, scale):
    board = game.board(scale)
    faults = []
    for name, bitmap, (left, top), width, rows in SHIPS:
        art = picture(bitmap, scale)
        wrong = [(x, y) for y in range(rows * scale) for x in range(width * scale)
                 if board.pixel(left * scale + x, top * scale + y) != art.pixel(x, y)]
        if wrong:
            x, y = wrong[0]
            faults.append(f"{name} at scale {scale}: {len(wrong)} pixels differ from "
                          f"{bitmap}@{scale}x, the first at {x},{y}: "
                          f"{board.pixel(left * scale + x, top * scale + y)} for {art.pixel(x, y)}")
    assert not faults, "; ".join(faults)


def test_ships_show_their_bitmaps_at_scale_1(game):
    check_pictures(game, 1)


def test_ships_show_the_art_drawn_for_scale_2(desktop):
    from game import Game
    check_pictures(Game(desktop).start(env={"QT_SCALE_FACTOR": "2"}), 2)


def test_ships_show_the_art_drawn_for_scale_3(desktop):
    from game import Game
    check_pictures(Game(desktop).start(env={"QT_SCALE_FACTOR": "3"}), 3)


# The window is 1864 x 1246 device pixels at scale 2 and 2796 x 1869 at scale 3.
test_ships_show_the_art_drawn_for_scale_2.desktop_options = {"width": 2200, "height": 1500}
test_ships_show_the_art_drawn_for_scale_3.desktop_options = {"width": 3200, "height": 2200}
