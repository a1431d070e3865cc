"""The board's words and names on the real screen: every letter pixel is exactly the colour the
board writes in, red (255, 0, 0) or the selection yellow (255, 255, 0) of the chosen ship, at
scale 1 and 2, with nothing but black around it."""

RED = (255, 0, 0)
YELLOW = (255, 255, 0)
BLACK = (0, 0, 0)

# At the start: board boxes (left, top, right, bottom, inclusive) that hold one text on black,
# and its colour. Hammer is Blue's chosen ship, so its name is yellow.
TEXTS = [
    ("Blue", (14, 240, 42, 250), RED),
    ("Repairs", (4, 255, 50, 267), RED),
    ("Red", (749, 440, 774, 450), RED),
    ("Repairs", (734, 455, 780, 467), RED),
    ("Tigershark", (120, 160, 200, 173), RED),
    ("Hammer", (24, 34, 76, 42), YELLOW),
]


def check_texts(game, scale):
    board = game.board(scale)
    faults = []
    for text, (left, top, right, bottom), colour in TEXTS:
        box = board.region(left * scale, top * scale, (right - left + 1) * scale,
                           (bottom - top + 1) * scale)
        if colour not in box:
            faults.append(f"{text!r} at scale {scale}: no pixel of exactly {colour}")
        if box - {colour, BLACK}:
            shades = sorted(box - {colour, BLACK})[:5]
            faults.append(f"{text!r} at scale {scale}: letters in other shades {shades}")
    assert not faults, "; ".join(faults)


def test_letters_are_exactly_their_colour_at_scale_1(game):
    check_texts(game, 1)


def test_letters_are_exactly_their_colour_at_scale_2(desktop):
    from game import Game
    game = Game(desktop).start(env={"QT_SCALE_FACTOR": "2"})
    check_texts(game, 2)


# The window at scale 2 is 1864 x 1246 device pixels under its title bar.
test_letters_are_exactly_their_colour_at_scale_2.desktop_options = {"width": 2200, "height": 1500}
