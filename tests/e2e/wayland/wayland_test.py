"""The game as a Wayland desktop meets it: natively on weston, with its identity, its fixed size,
its board on the screen, real clicks, the About box as a child window, its own title bars (where
the compositor draws none, as weston does; sway draws them), and a clean end, every time.

CTest runs each test as e2e.wayland_test.NAME through driver/run_e2e.py.
"""

import contextlib
import os
import re
import time

from compositor import Compositor
from game import Game
from harness import artifacts, desktop_id, wait_for
from pictures import read_png
from sway import Sway

# The board fills the bottom of the main window's own area, under the menu bar.
BOARD_W, BOARD_H = 800, 600
YELLOW, ORANGE, BLACK = (255, 255, 0), (255, 120, 0), (0, 0, 0)
# The program's palette: the face, its light and dark shades, its shadow.
FACE, MIDLIGHT, DARK, SHADOW = (192, 192, 192), (223, 223, 223), (128, 128, 128), (64, 64, 64)
# The edge that the game draws round a window that carries its own title bar.
EDGE = 2


def board_origin(view, edge=EDGE):
    left, _, _, bottom = view.content
    return left + edge, bottom - edge - BOARD_H


def board_pixel(image, view, x, y, edge=EDGE):
    ox, oy = board_origin(view, edge)
    return image.pixel(ox + x, oy + y)


class Scaled:
    """A screen of `scale` device pixels to the logical pixel, read at logical points."""

    def __init__(self, image, scale):
        self.image, self.scale = image, scale

    def pixel(self, x, y):
        return self.image.pixel(x * self.scale, y * self.scale)


def start_position_shown(image, view, edge=EDGE):
    """The start position: the black field, both bases in their orange frames, and Hammer's
    yellow movement square (Blue to move)."""
    p = lambda x, y: board_pixel(image, view, x, y, edge)  # noqa: E731
    return (p(600, 300) == BLACK and p(330, 30) == ORANGE and p(389, 30) == ORANGE
            and p(430, 560) == ORANGE and p(149, 10) == YELLOW)


@contextlib.contextmanager
def game_shown(backend, scale=1, env=None, quiet=True):
    """The game started on weston (its "headless" or "x11" back end, its screen at `scale`, with
    `env` added to its environment), its main window named by the desktop id and showing the
    start position: (compositor, game, main window's view, the screen). At the end the game is
    stopped, and if `quiet` must have written nothing to its error output."""
    with Compositor(backend, scale=scale) as desktop:
        game = Game(desktop).launch(env=env)
        view = game.window("Orvane")
        assert view.app_id == desktop_id(), \
            f"app_id {view.app_id!r}, not the desktop id {desktop_id()!r}"
        image = wait_for(lambda: (lambda i: start_position_shown(Scaled(i, scale), view) and i)(
            desktop.screenshot()), "the start position on the screen")
        yield desktop, game, view, image
        game.stop()
        assert not quiet or game.stderr() == "", game.stderr()


def test_opens_natively_with_its_identity_and_board():
    with game_shown("headless") as (desktop, game, view, _):
        top = desktop.toplevel("Orvane")
        assert top and top.app_id == desktop_id(), top and top.app_id
        # Fixed size: the compositor is told the least and the most size alike, and they are
        # the window's own: the 932 x 600 client area under its menu bar.
        assert top.min_size and top.min_size == top.max_size, (top.min_size, top.max_size)
        width, height = top.min_size
        left, top_edge, right, bottom = view.content
        assert (width, height) == (right - left, bottom - top_edge), (top.min_size, view)
        assert width == 932 + 2 * EDGE and height > BOARD_H, top.min_size


# A GL driver behind Qt's thin dispatch libraries (libEGL.so.1, libOpenGL.so.0, libGLX.so.0 and
# libGLdispatch.so.0, which its GUI library links): a vendor's EGL or GLX, Mesa's DRI drivers
# with their LLVM, GBM and DRM, and Qt's own EGL buffer integration.
GL_DRIVER = re.compile(r"/dri/|/lib(EGL|GLX)_|/libLLVM|/libgbm|/libglapi|/libdrm"
                       r"|[Ww]ayland-?[Ee]gl")


def test_draws_without_a_gl_driver_unless_the_user_asks_for_one():
    # The raster engine draws every window into shared memory; nothing is left to OpenGL.
    with game_shown("headless") as (desktop, game, view, _):
        driver = sorted(p for p in game.libraries() if GL_DRIVER.search(p))
        assert not driver, f"the game maps a GL driver: {driver}"
    # The user's own choice of Qt's buffer integration wins (and shows the check sees a driver).
    with game_shown("headless", env={"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION": "wayland-egl"},
                    quiet=False) as (desktop, game, view, _):
        driver = [p for p in game.libraries() if GL_DRIVER.search(p)]
        assert any("wayland-egl" in p for p in driver), sorted(game.libraries())


def test_a_click_on_the_board_moves_the_ship():
    with game_shown("x11") as (desktop, game, view, _):
        ox, oy = board_origin(view)
        # Hammer (50, 20), reach 100: a move to (140, 110) ends Blue's turn, and Ranger's square
        # (reach 120 around (635, 560)) is shown for Red.
        mark = desktop.click(ox + 140, oy + 110)

        def moved():
            image = desktop.screenshot()
            return (board_pixel(image, view, 515, 450) == YELLOW
                    and board_pixel(image, view, 149, 10) != YELLOW)
        try:
            wait_for(moved, "Red's movement square after Blue's move")
        except AssertionError as error:
            raise AssertionError(f"{error}; {desktop.where_clicks_went(mark, 'Orvane')}") from None


def test_the_program_ends_at_once_every_time():
    # Qt 6.4's Wayland client now and then deadlocks closing its connection (measured: about
    # one exit in a hundred on two busy cores); the program must end all the same, each time,
    # by whichever name Qt's Wayland plug-in was asked for.
    with Compositor("x11") as desktop:
        for start in range(1, 21):
            platform = ("wayland", "wayland-egl")[start % 2]
            game = Game(desktop).launch(env={"QT_QPA_PLATFORM": platform})
            ox, oy = board_origin(game.window("Orvane"))
            # Esc ends the program; a click on the board outside Hammer's square (no move) puts
            # the pointer, and so the keyboard, on the window first.
            desktop.click(ox + 300, oy + 300)
            desktop.keys("Escape")
            try:
                status = game.exited()
            except AssertionError as error:
                raise AssertionError(f"start {start} ({platform}): {error} after Esc") from None
            assert status == 0 and game.stderr() == "", (start, platform, status, game.stderr())


def test_about_box_is_a_child_of_the_main_window():
    with game_shown("x11") as (desktop, game, view, _):
        # Help > About from the keyboard (Alt+H, A), after a click on the board outside Hammer's
        # square (no move) that leaves the pointer, and so the X keyboard focus, on weston.
        ox, oy = board_origin(view)
        desktop.click(ox + 300, oy + 300)
        desktop.keys("alt+h", "a")
        about = game.window("About Orvane")
        assert about.app_id == desktop_id(), about
        box, main = desktop.toplevel("About Orvane"), desktop.toplevel("Orvane")
        assert box.parent and (box.parent.client, box.parent.oid) == (main.client, main.oid), \
            f"the About box's parent is {box.parent and box.parent.title!r}"
        # Fixed size: the 200 x 176 client area, under the box's title bar where it draws one.
        assert box.min_size == box.max_size and box.min_size[0] == 200 + 2 * EDGE, box.min_size
        assert box.min_size[1] >= 176 + 2 * EDGE, box.min_size
        # OK: 51 x 14 dialog units at (41, 93), so its middle is at (100, 162) pixels of the
        # client area, which fills the bottom of the window.
        desktop.click(about.content[0] + EDGE + 100, about.content[3] - EDGE - 176 + 162)
        game.gone("About Orvane")
        assert desktop.view("Orvane"), "the main window went with the About box"


def title_bar(image, view, scale=1):
    """The game's own title bar on a screen of `scale`, in device pixels: the band (left, top,
    width, height) of its icon, caption and buttons at the top of the window, inside the edge."""
    left, top, right, _ = (v * scale for v in view.content)
    edge = EDGE * scale
    bands = image.ink_lines(left + edge, top + edge, right - left - 2 * edge, 40 * scale)
    assert bands, "nothing drawn at the top of the window"
    return bands[0]


def caption_ink(image, band):
    """Where the caption is drawn in the bar: the ink in the middle half of its band."""
    left, top, width, height = band
    return image.ink(left + width // 4, top, width // 2, height)


def test_the_title_bar_moves_the_window_and_its_close_box_ends_the_program():
    with game_shown("x11") as (desktop, game, view, image):
        left, top_edge, right, _ = view.frame
        _, top, _, bar = title_bar(image, view)
        assert 12 <= bar <= 40, f"no title bar of the game's own at the top: {bar} rows"
        middle = top + bar // 2
        # A drag on the bar beside the caption: the compositor moves the window by as much.
        desktop.drag((left + 100, middle), (left + 160, middle + 40),
                     grabbed=lambda: "move" in desktop.toplevel("Orvane").requests)
        moved = wait_for(lambda: (lambda v: v and v.frame[:2] == (left + 60, top_edge + 40) and v)(
            desktop.view("Orvane")), "the window to follow the drag")
        # Active now, the window's caption is in the palette's text colour, black.
        def caption_black():
            shot = desktop.screenshot()
            return BLACK in shot.region(*caption_ink(shot, title_bar(shot, moved)))
        wait_for(caption_black, "the active window's caption in black")
        # The close box: the last button, at the right end of the bar.
        desktop.click(moved.frame[2] - EDGE - bar // 2, top + 40 + bar // 2)
        assert game.exited() == 0
        assert "set_maximized" not in desktop.toplevel("Orvane").requests


def test_the_title_bars_icon_opens_the_system_menu():
    with game_shown("x11") as (desktop, game, view, image):
        left, top, _, bar = title_bar(image, view)
        client = desktop.toplevel("Orvane").client
        mark = desktop.click(left + bar // 2, top + bar // 2)

        def popup():
            with open(desktop.proto_log, errors="replace") as log:
                log.seek(mark)
                return any(f"client {client} rq xdg_surface@" in line and ".get_popup(" in line
                           for line in log)
        try:
            wait_for(popup, "the system menu to open")
        except AssertionError as error:
            raise AssertionError(f"{error}; {desktop.where_clicks_went(mark, 'Orvane')}") from None
        # Its Close ends the program.
        desktop.keys("c")
        assert game.exited() == 0


def grey(colour):
    return colour[0] == colour[1] == colour[2]


def test_the_title_bar_is_drawn_in_the_palette_and_sharp_at_scale_2():
    # Weston offers no server-side title bars, so the game draws its own, like weston's: the face
    # colour, a centred caption (dimmed: with no keyboard on this screen the window is not
    # active), flat buttons, and an edge that sets it off from the black board behind.
    with game_shown("headless", scale=2) as (desktop, game, view, image):
        left, top, right, bottom = (2 * v for v in view.content)
        band = title_bar(image, view, scale=2)
        bx, by, bw, bh = band
        # The edge beside the black board: the dark shade outside, the face inside, each a
        # logical pixel wide, two device pixels.
        row = bottom - 2 * 300
        assert [image.pixel(left + x, row) for x in range(6)] == [DARK] * 2 + [FACE] * 2 + [
            BLACK] * 2, [image.pixel(left + x, row) for x in range(6)]
        # The caption, centred on the bar, in the palette's shadow.
        cx, cy, cw, ch = caption_ink(image, band)
        assert abs((cx + cw / 2) - (left + right) / 2) <= 4, (cx, cw, left, right)
        inked = image.region(cx, cy, cw, ch)
        assert SHADOW in inked and BLACK not in inked, sorted(inked)[:8]
        assert image.pixel(bx + bw // 5, by + bh // 2) == FACE
        # The buttons, right of the caption: their glyphs are drawn at the screen's resolution,
        # so every pixel is one of the palette's colours, with no blend of a picture scaled up.
        buttons = image.region(cx + cw + 40, by, bx + bw - (cx + cw + 40), bh)
        assert {SHADOW, MIDLIGHT, DARK} <= buttons <= {FACE, MIDLIGHT, DARK, SHADOW}, \
            sorted(buttons - {FACE, MIDLIGHT, DARK, SHADOW})[:8]
        # One icon: the bar's, at its left (the system menu), and none in the menu bar below,
        # which holds only its grey words.
        assert any(not grey(c) for c in image.region(bx, by, 2 * 24, bh)), "no icon on the bar"
        menu = image.ink_lines(bx, by + bh, bw // 4, 2 * 30)[0]
        assert all(grey(c) for c in image.region(*menu)), "an icon in the menu bar too"


def test_where_the_compositor_draws_title_bars_the_game_draws_none():
    # Sway offers them (xdg-decoration): it draws the title bar, and the window is the menu bar
    # and the client area alone, with the system menu on the menu bar's icon.
    with Sway() as desktop:
        game = Game(desktop).launch()
        view = game.window("Orvane")
        assert view.app_id == desktop_id(), view

        # Sway places a new window after its first picture: read where it is with each picture.
        def shown():
            view, image = desktop.view("Orvane"), desktop.screenshot()
            return view and start_position_shown(image, view, edge=0) and (image, view)
        image, view = wait_for(shown, "the start position on the screen")
        assert desktop.window("Orvane")["border"] == "normal", \
            f"the window draws its own decorations: {desktop.window('Orvane')['border']}"
        left, top, right, bottom = view.content
        assert right - left == 932 and bottom - top - BOARD_H < 30, view.content
        menu = image.ink_lines(left, top, 200, 30)[0]
        assert any(not grey(c) for c in image.region(*menu)), "no icon in the menu bar"
        game.stop()
        assert game.stderr() == "", game.stderr()


def test_a_scale_2_screen_shows_the_art_drawn_for_it():
    # Hammer's copy at the start, (32, 7) on the board: its 25 rows above its name hold the art
    # drawn for 2x, device pixel for device pixel, on a screen weston scales by 2.
    art = read_png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "res", "bitmaps", "133@2x.png"))
    with game_shown("headless", scale=2) as (desktop, game, view, image):
        ox, oy = board_origin(view)
        left, top = 2 * (ox + 32), 2 * (oy + 7)
        wrong = [(x, y) for y in range(2 * 25) for x in range(2 * 36)
                 if image.pixel(left + x, top + y) != art.pixel(x, y)]
        assert not wrong, (f"{len(wrong)} pixels differ from 133@2x.png, the first at {wrong[0]}: "
                           f"{image.pixel(left + wrong[0][0], top + wrong[0][1])}")


def luminance(colour):
    def channel(v):
        s = v / 255
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def bar_colours(image, view, scale):
    """The face of a window's own title bar and its caption's colour, read from the screen: the
    bar's commonest colour, and the caption's ink that stands out from it most."""
    band = title_bar(image, view, scale)
    left, top, width, height = band
    counts = {}
    for y in range(top, top + height):
        for x in range(left, left + width):
            colour = image.pixel(x, y)
            counts[colour] = counts.get(colour, 0) + 1
    face = max(counts, key=counts.get)
    ink = caption_ink(image, band)
    assert ink, f"no caption on the bar of {view.title!r}"
    caption = max(image.region(*ink), key=lambda c: contrast(c, face))
    return face, caption


def test_the_title_bar_shows_active_and_inactive_plainly():
    # As weston's own bars do: the window with the keyboard bright with a black caption, one in
    # the background on the plain face with a dimmed one; either readable. The About box, open
    # over the main window, puts it in the background.
    for scale in (1, 2):
        with game_shown("x11", scale=scale) as (desktop, game, view, _):
            ox, oy = board_origin(view)
            desktop.click((ox + 300) * scale, (oy + 300) * scale)
            active = wait_for(lambda: (lambda i: bar_colours(i, view, scale)[1] == BLACK and i)(
                desktop.screenshot()), f"the main window active at scale {scale}")
            desktop.keys("alt+h", "a")
            about = game.window("About Orvane")
            # Weston opens the box over the middle of the main window's bar: moved down by its
            # own bar, it leaves the main window's caption in sight.
            left, top = about.frame[:2]
            desktop.drag(((left + 30) * scale, (top + 10) * scale),
                         ((left + 30) * scale, (top + 310) * scale),
                         grabbed=lambda: "move" in desktop.toplevel("About Orvane").requests)
            about = wait_for(lambda: (lambda v: v and v.frame[1] == top + 300 and v)(
                desktop.view("About Orvane")), "the About box to follow the drag")
            both = wait_for(lambda: (lambda i: bar_colours(i, view, scale)[1] != BLACK and i)(
                desktop.screenshot()), f"the main window inactive at scale {scale}")
            for name, image in (("active", active), ("inactive", both)):
                shot = artifacts(f".{name}@{scale}.png")
                if shot:
                    image.save_png(shot)
            on_face, on_caption = bar_colours(active, view, scale)
            off_face, off_caption = bar_colours(both, view, scale)
            for face, caption in ((on_face, on_caption), (off_face, off_caption)):
                assert contrast(face, caption) >= 4.5, (scale, face, caption)
            # The face itself tells the states apart, not the caption alone.
            assert contrast(on_face, off_face) >= 1.5, (scale, on_face, off_face)
            desktop.keys("Escape")
            game.gone("About Orvane")


def test_a_netbook_screen_shows_the_whole_window_smaller():
    # 1024 x 600: the window with its own title bar is taller than the screen at scale 1; it is
    # shown smaller, whole, and the board's corners take clicks.
    with Compositor("x11", width=1024, height=600) as desktop:
        game = Game(desktop).launch()
        view = game.window("Orvane")
        left, top, right, bottom = view.frame
        assert 0 <= left and 0 <= top and right <= 1024 and bottom <= 600, view
        content_left, _, content_right, content_bottom = view.content
        # The board's share of the window's width, the scale it is drawn at.
        zoom = (content_right - content_left) / (932 + 2 * EDGE)
        assert zoom < 1, view
        ox = content_left + round(EDGE * zoom)
        oy = content_bottom - round(EDGE * zoom) - round(BOARD_H * zoom)

        def yellow_at(image, x, y):
            px, py = ox + round(x * zoom), oy + round(y * zoom)
            return any(image.pixel(px + dx, py + dy) == YELLOW
                       for dx in (-1, 0, 1) for dy in (-1, 0, 1))

        # Weston fades a new window in.
        shot = wait_for(lambda: (lambda i: yellow_at(i, 149, 10) and i)(desktop.screenshot()),
                        "Hammer's square on the screen")
        path = artifacts(".start.png")
        if path:
            shot.save_png(path)
        # Hammer into the top left corner: Red's Ranger is to move (its square's left edge at
        # 515); Ranger near the bottom right one: Blue is, Hammer's square round its corner.
        for (x, y), (sx, sy), what in (((2, 2), (515, 500), "Red's square"),
                                       ((754, 598), (101, 50), "Hammer's new square")):
            mark = desktop.click(ox + round(x * zoom), oy + round(y * zoom))
            try:
                wait_for(lambda: yellow_at(desktop.screenshot(), sx, sy), what)
            except AssertionError as error:
                raise AssertionError(f"{error}; {desktop.where_clicks_went(mark, 'Orvane')}") \
                    from None
        game.stop()



def test_a_laptop_screen_at_1_25_on_sway_shows_and_takes_clicks_on_the_whole_board():
    # 1366 x 768 at Sway's fractional scale 1.25: 1092 x 614 logical pixels, fewer lines than the
    # window and Sway's title bar need. The game is shown smaller, whole; the board's corners and
    # both lists take clicks.
    with Sway(1366, 768, scale=1.25, backend="x11") as desktop:
        output = desktop.output()
        scale = output["scale"]
        game = Game(desktop).launch()

        # Sway places a new window after its first picture. The board fills the bottom left of
        # the window's own area (Sway draws the title bar), `zoom` logical pixels to one of its
        # own; the screen has `scale` device pixels to a logical one.
        def placed():
            view = desktop.view("Orvane")
            left, _, right, bottom = view.content
            zoom = (right - left) / 932
            return view, zoom, left * scale, (bottom - BOARD_H * zoom) * scale

        def device(x, y):
            _, zoom, ox, oy = placed()
            return round(ox + x * zoom * scale), round(oy + y * zoom * scale)

        def named_in_yellow(x, y):
            """Whether the ship at (x, y) has its name under it in the selection's yellow: it is
            the chosen ship of the side to move. Thin lines may fall between the device pixels
            that Sway keeps when it scales Qt's picture (of 2 pixels to a logical one) down; the
            letters do not."""
            image = desktop.screenshot()
            # The middle of the name, clear of the squares' edges round the other ships.
            left, top = device(max(0, x - 20), y + 6)
            right, bottom = device(min(BOARD_W, x + 20), min(BOARD_H, y + 24))
            return any(r > 200 and g > 200 and b < 90
                       for r, g, b in image.region(left, top, right - left, bottom - top))

        def chosen(x, y, what):
            wait_for(lambda: named_in_yellow(x, y), what)

        def open_list(x, y, what):
            """Clicks the list whose middle is (x, y) of the client area, and waits for its
            entries to show under it, over what was there."""
            left, top = device(x - 40, y + 20)
            right, bottom = device(x + 40, y + 60)

            def below():
                return desktop.screenshot().region(left, top, right - left, bottom - top)
            before = below()
            desktop.click(*device(x, y))
            wait_for(lambda: below() != before, what)

        wait_for(lambda: desktop.view("Orvane"), "the window in Sway's tree")
        chosen(50, 20, "Hammer chosen at the start")
        view, zoom, _, _ = placed()
        left, top, right, bottom = view.frame
        width, height = output["rect"]["width"], output["rect"]["height"]
        assert 0 <= left and 0 <= top and right <= width and bottom <= height, view
        assert zoom < 1, view
        # Every part of the board on the screen: its far corner is within the screen's pixels.
        corner = device(BOARD_W - 1, BOARD_H - 1)
        assert corner[0] < desktop.width and corner[1] < desktop.height, corner
        path = artifacts(".start.png")
        if path:
            desktop.screenshot().save_png(path)

        # Hammer into the top left corner: Red's Ranger is chosen. The Red list clicked open and
        # Diamondcrunch clicked in it (the open list lays its entries over the list, the shown
        # one on it, one to every 22.6 of the client's pixels). Diamondcrunch near the bottom
        # right corner: Hammer is chosen where it went. The Blue list clicked open and Longsword
        # clicked in it.
        desktop.click(*device(2, 2))
        chosen(635, 560, "Ranger chosen with Red's turn")
        open_list(866, 94, "the Red list open")
        desktop.click(*device(840, 162))
        chosen(730, 530, "Diamondcrunch chosen in the Red list")
        desktop.click(*device(754, 598))
        chosen(2, 2, "Hammer chosen with Blue's turn")
        open_list(866, 54, "the Blue list open")
        desktop.click(*device(840, 77))
        chosen(95, 140, "Longsword chosen in the Blue list")
        game.stop()


def test_return_and_esc_in_an_open_list_are_the_lists_and_esc_then_ends_the_program():
    # A Wayland popup takes no keyboard focus: the keys of an open list come to the main window.
    # They close the list (Return choosing its lit entry), and must not end the game as well.
    for name, desktop_of, edge in (("weston", lambda: Compositor("x11"), EDGE),
                                   ("sway", lambda: Sway(1366, 768, backend="x11"), 0)):
        with desktop_of() as desktop:
            game = Game(desktop).launch()
            ox, oy = board_origin(game.window("Orvane"), edge)

            def below_the_list():
                # Under the Blue list, where its open entries lie over the Europe list's arrow,
                # clear of the pointer and of the panel's words.
                return desktop.screenshot().region(ox + 900, oy + 85, 25, 40)

            def hammer_chosen():
                # Hammer's name, under it, in the selection's yellow.
                return any(r > 200 and g > 200 and b < 90 for r, g, b in
                           desktop.screenshot().region(ox + 30, oy + 26, 40, 18))

            def open_blue_list():
                desktop.click(ox + 866, oy + 54)
                wait_for(lambda: below_the_list() != closed, f"{name}: the Blue list open")

            wait_for(hammer_chosen, f"{name}: Hammer chosen at the start")
            # A click on the board outside Hammer's reach makes the window active, as its colours
            # will stay from here on.
            desktop.click(ox + 300, oy + 300)

            def settled():
                before = below_the_list()
                time.sleep(0.2)
                return before == below_the_list() and before
            closed = wait_for(settled, f"{name}: the window's colours settled")
            open_blue_list()
            desktop.keys("Escape")
            wait_for(lambda: below_the_list() == closed, f"{name}: the list closed by Esc")
            assert hammer_chosen(), name
            open_blue_list()
            desktop.keys("Down", "Return")
            wait_for(lambda: below_the_list() == closed, f"{name}: the list closed by Return")
            wait_for(lambda: not hammer_chosen(), f"{name}: the next ship chosen by Return")
            desktop.check()  # the game still running
            desktop.keys("Escape")
            assert game.exited() == 0, name
