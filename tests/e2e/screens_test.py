"""The window on screens of every size and scale under a window manager: its whole frame on a
screen that can hold it, at a smaller scale where the screen's own would not fit, exactly its
content's size at fractional scales, and a window at all whatever QT_SCALE_FACTOR says."""

import subprocess

from game import SHIPS, Game
from harness import Image, artifacts, need, stop, wait_for

# The main window's size in logical pixels: the client area and the menu bar above it.
WINDOW = (932, 623)


def frame_rectangle(game):
    """The window manager's frame round the main window, on the screen: left, top, right, bottom
    (the last pixel's next)."""
    x, y, width, height = game.geometry()
    left, right, top, bottom = wait_for(lambda: game.frame_extents(), "the frame")
    return x - left, y - top, x + width + right, y + height + bottom


def crop(shot, left, top, width, height):
    """The pixels of a rectangle of a screenshot as an Image."""
    rows = [shot.data[((y * shot.width) + left) * 3:((y * shot.width) + left + width) * 3]
            for y in range(top, top + height)]
    return Image(width, height, b"".join(rows))


def window_pixels(desktop, game):
    x, y, width, height = game.geometry()
    return crop(desktop.screenshot(), x, y, width, height)


def keep(shot, name):
    """Keeps a screenshot beside the test's other outputs, for a person to look at."""
    path = artifacts(f".{name}.png")
    if path:
        shot.save_png(path)


# A ship into each corner of the board, as near to it as moves may go: Blue's Hammer into the
# top left one; Red's Hunter up the right edge (no ship goes further right than 785) into the top
# right one while Blue's Longsword goes down the left edge into the bottom left one, four moves
# each; then Red's Falcon into the bottom right one. A click lands within a pixel of the board
# point asked, so no step is a ship's whole reach. Each turn: the ship, where it goes, and
# whether that is a corner.
TURNS = [
    ("Hammer", (2, 2), True),
    ("Hunter", (785, 383), False),
    ("Longsword", (2, 260), False),
    ("Hunter", (785, 266), False),
    ("Longsword", (2, 380), False),
    ("Hunter", (785, 149), False),
    ("Longsword", (2, 500), False),
    ("Hunter", (785, 32), True),
    ("Longsword", (2, 597), True),
    ("Falcon", (785, 597), True),
]


def ship_picture(game, name):
    """Where a ship's picture is on the screen, as the board tells readers: x, y."""
    board = game.control("filler", "Board", game.main_window())
    return game.extents(game.control("image", name, board))[:2]


def play_to_the_corners(game):
    """Clicks near each corner of the board, each a move to the point clicked, read back from the
    board's parts: the ship's picture has moved on the screen by as many of the board's pixels as
    the click asked. Each list is clicked open the
    first time another ship is chosen in it (the next one, by Down), later choices are made by
    keys."""
    side_of = {name: side for side in SHIPS for name, *_ in SHIPS[side]}
    start = {name: (x, y) for side in SHIPS for name, x, y, _ in SHIPS[side]}
    pictures = {name: ship_picture(game, name) for name, _, _ in TURNS}
    lists = {side: game.fleet_list(side) for side in SHIPS}
    opened = set()
    game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
    for name, (x, y), corner in TURNS:
        side = side_of[name]
        fleet = lists[side]
        if fleet.get_name() != name:
            if side not in opened:
                opened.add(side)
                game.click(fleet)
                game.wait_popup()
                game.press("Down", "Return")
                game.wait_no_popup()
            else:
                # Where the turn took the keyboard.
                game.wait_focus_on(fleet, f"the {side} list")
                game.press("Down")
            wait_for(lambda: fleet.get_name() == name, f"the {side} list to show {name}")
        game.click_board(x, y)
        game.wait_turn("Red" if side == "Blue" else "Blue")
        if not corner:
            continue

        # Within the rounding of the board's pixels to the screen's, both ways.
        def arrived():
            px, py = ship_picture(game, name)
            moved = ((px - pictures[name][0]) / game.board_scale,
                     (py - pictures[name][1]) / game.board_scale)
            asked = (x - start[name][0], y - start[name][1])
            return all(abs(m - a) <= 3 for m, a in zip(moved, asked))
        wait_for(arrived, f"{name}'s picture to show it at {x}, {y}", timeout=10.0)
    assert opened == {"Blue", "Red"}, opened


def check_the_whole_frame_on_the_screen(desktop, asked=None, shown=None):
    """The game started at QT_SCALE_FACTOR `asked` (None: the screen's own, 1) shows at scale
    `shown` (None: at a scale below the one asked, as large as the screen holds) with its whole
    frame on the screen, its board's corners and both lists within reach of clicks."""
    width, height = desktop.width, desktop.height
    game = Game(desktop).start(env={"QT_SCALE_FACTOR": asked} if asked else None)
    case = f"{width} x {height} at {asked or 1}"
    left, top, right, bottom = frame_rectangle(game)
    assert 0 <= left and 0 <= top and right <= width and bottom <= height, \
        f"{case}: the frame spans {left},{top} to {right},{bottom}"
    scale = game.board_scale
    if shown is not None:
        assert abs(scale - shown) < 1e-3, f"{case}: shown at {scale}"
    else:
        assert scale < float(asked or 1), f"{case}: shown at {scale}"
        # Scaled down as far as it must be, and no further: the frame fills the screen's
        # width or height but for a few pixels.
        assert bottom - top >= height - 8 or right - left >= width - 8, \
            f"{case}: {right - left} x {bottom - top} of {width} x {height}"
    bx, by = game.board_origin()
    assert bx >= 0 and by >= 0 and bx + round(800 * scale) <= width and \
        by + round(600 * scale) <= height, f"{case}: the board at {bx},{by}"
    keep(desktop.screenshot(), "start")
    play_to_the_corners(game)
    keep(desktop.screenshot(), "corners")
    game.press("Escape")
    assert game.exited() == 0


def test_on_a_screen_of_720_lines_the_title_bar_is_on_it(desktop):
    # Qt's centring by a guessed frame would put the title bar above the screen.
    check_the_whole_frame_on_the_screen(desktop, shown=1.0)


test_on_a_screen_of_720_lines_the_title_bar_is_on_it.desktop_options = {
    "width": 1280, "height": 720}


def test_a_laptop_screen_at_1_25_shows_the_window_a_little_smaller(desktop):
    # 1165 x 779 device pixels with a 21-line frame: more than 768 lines.
    check_the_whole_frame_on_the_screen(desktop, asked="1.25")


test_a_laptop_screen_at_1_25_shows_the_window_a_little_smaller.desktop_options = {
    "width": 1366, "height": 768}


def test_a_screen_of_720_lines_at_1_25_shows_the_window_a_little_smaller(desktop):
    check_the_whole_frame_on_the_screen(desktop, asked="1.25")


test_a_screen_of_720_lines_at_1_25_shows_the_window_a_little_smaller.desktop_options = {
    "width": 1280, "height": 720}


def test_a_netbook_screen_shows_the_window_smaller(desktop):
    # 1024 x 600: the window's 623 lines and its frame's 21 are more than the screen has.
    check_the_whole_frame_on_the_screen(desktop)


test_a_netbook_screen_shows_the_window_smaller.desktop_options = {"width": 1024, "height": 600}


def test_an_800_by_600_screen_shows_the_window_smaller(desktop):
    check_the_whole_frame_on_the_screen(desktop)


test_an_800_by_600_screen_shows_the_window_smaller.desktop_options = {"width": 800, "height": 600}


def test_on_a_large_screen_the_window_stays_where_the_desktop_put_it(game):
    # Qt centres the window by its own reckoning of a frame; that frame lies on the screen, so
    # nothing moves it, and nothing scales it.
    assert game.geometry() == (484, 189) + WINDOW, game.geometry()
    assert game.board_scale == 1.0


test_on_a_large_screen_the_window_stays_where_the_desktop_put_it.desktop_options = {
    "width": 1920, "height": 1080}


def test_at_fractional_scales_the_window_is_its_contents_size_and_repaints_whole(desktop):
    xmessage = need("xmessage", "x11-utils")
    for scale in (1.25, 1.5, 1.75, 2.5, 3):
        game = Game(desktop).start(env={"QT_SCALE_FACTOR": str(scale)})
        x, y, width, height = game.geometry()
        # Qt rounds a half pixel up.
        expected = tuple(int(n * scale + 0.5) for n in WINDOW)
        assert (width, height) == expected, f"at {scale}: {width} x {height}, not {expected}"
        before = window_pixels(desktop, game)
        # The window's last column and row are the panel's face, not black left unpainted.
        for px, py in ((width - 1, height // 2), (width - 10, height - 1)):
            assert before.pixel(px, py) != (0, 0, 0), f"at {scale}: {px},{py} is black"
        cover = desktop.start([xmessage, "-geometry", f"{width}x{height}+{x}+{y}", "cover"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: window_pixels(desktop, game).data != before.data,
                     "the cover to hide the window")
        finally:
            stop(cover)
        wait_for(lambda: window_pixels(desktop, game).data == before.data,
                 f"the window at {scale} to show again as it was drawn first")
        game.press("Escape")
        assert game.exited() == 0


test_at_fractional_scales_the_window_is_its_contents_size_and_repaints_whole.desktop_options = {
    "width": 3200, "height": 2200}


def test_scale_factors_that_make_no_window_give_one_that_esc_ends(desktop):
    # Zero and below are no scale: the screen's own holds, and the program says so once. A
    # factor far too large is brought down to the largest at which the window fits.
    for factor, said in (("0", 1), ("-1", 1), ("1000", 0)):
        game = Game(desktop).start(env={"QT_SCALE_FACTOR": factor})
        left, top, right, bottom = frame_rectangle(game)
        assert 0 <= left and 0 <= top and right <= desktop.width and bottom <= desktop.height, \
            f"QT_SCALE_FACTOR={factor}: the frame spans {left},{top} to {right},{bottom}"
        game.press("Escape")
        assert game.exited() == 0, f"QT_SCALE_FACTOR={factor}: {game.stderr()}"
        lines = [line for line in game.stderr().splitlines() if line.strip()]
        assert len(lines) == said, f"QT_SCALE_FACTOR={factor}: {lines}"
        if said:
            assert "QT_SCALE_FACTOR" in lines[0], lines
