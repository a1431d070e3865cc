"""The game as a Wayland desktop meets it: natively on weston, with its identity, its fixed size,
its board on the screen, real clicks, the About box as a child window, and a clean end.

CTest runs each test as e2e.wayland_test.NAME through driver/run_e2e.py.
"""

import contextlib
import os
import re

from compositor import Compositor, Game, wait_for
from harness import desktop_id
from pictures import read_png

# The board fills the bottom of the main window's own area, under the menu bar.
BOARD_W, BOARD_H = 800, 600
YELLOW, ORANGE, BLACK = (255, 255, 0), (255, 120, 0), (0, 0, 0)


def board_origin(view):
    left, _, _, bottom = view.content
    return left, bottom - BOARD_H


def board_pixel(image, view, x, y):
    ox, oy = board_origin(view)
    return image.pixel(ox + x, oy + y)


class Scaled:
    """A screen of `scale` device pixels to the logical pixel, read at logical points."""

    def __init__(self, image, scale):
        self.image, self.scale = image, scale

    def pixel(self, x, y):
        return self.image.pixel(x * self.scale, y * self.scale)


def start_position_shown(image, view):
    """The start position: the black field, both bases in their orange frames, and Hammer's
    yellow movement square (Blue to move)."""
    p = lambda x, y: board_pixel(image, view, x, y)  # noqa: E731
    return (p(600, 300) == BLACK and p(330, 30) == ORANGE and p(389, 30) == ORANGE
            and p(430, 560) == ORANGE and p(149, 10) == YELLOW)


@contextlib.contextmanager
def game_shown(backend, scale=1, env=None, quiet=True):
    """The game started on weston (its "headless" or "x11" back end, its screen at `scale`, with
    `env` added to its environment), its main window named by the desktop id and showing the
    start position: (compositor, game, main window's view, the screen). At the end the game is
    stopped, and if `quiet` must have written nothing to its error output."""
    with Compositor(backend, scale=scale) as desktop:
        game = Game(desktop, env)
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
        assert width == 932 and height > BOARD_H, top.min_size


# A GL driver behind Qt's thin dispatch libraries (libEGL.so.1, libOpenGL.so.0, libGLX.so.0 and
# libGLdispatch.so.0, which its GUI library links): a vendor's EGL or GLX, Mesa's DRI drivers
# with their LLVM, GBM and DRM, and Qt's own EGL buffer integration.
GL_DRIVER = re.compile(r"/dri/|/lib(EGL|GLX)_|/libLLVM|/libgbm|/libglapi|/libdrm|[Ww]ayland-?[Ee]gl")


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
        desktop.click(ox + 140, oy + 110)

        def moved():
            image = desktop.screenshot()
            return (board_pixel(image, view, 515, 450) == YELLOW
                    and board_pixel(image, view, 149, 10) != YELLOW)
        wait_for(moved, "Red's movement square after Blue's move")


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
        assert box.min_size == box.max_size and box.min_size[0] == 200, box.min_size
        assert box.min_size[1] >= 176, box.min_size
        # OK: 51 x 14 dialog units at (41, 93), so its middle is at (100, 162) pixels of the
        # client area, which fills the bottom of the window.
        desktop.click(about.content[0] + 100, about.content[3] - 176 + 162)
        game.gone("About Orvane")
        assert desktop.view("Orvane"), "the main window went with the About box"


def title_bar_height(image, view):
    """The height of the title bar the game draws itself: the rows of its colour at the top."""
    left, top, _, _ = view.content
    colour = image.pixel(left + 60, top + 1)
    height = 0
    while image.pixel(left + 60, top + height) == colour:
        height += 1
    return height


def test_the_title_bar_moves_the_window_and_its_close_box_ends_the_program():
    with game_shown("x11") as (desktop, game, view, image):
        bar = title_bar_height(image, view)
        assert 16 <= bar <= 40, f"no title bar of the game's own at the top: {bar} rows"
        left, top_edge, right, _ = view.frame
        # A drag on the caption: the compositor moves the window by as much.
        desktop.drag((left + 100, top_edge + bar // 2), (left + 160, top_edge + bar // 2 + 40),
                     grabbed=lambda: "move" in desktop.toplevel("Orvane").requests)
        moved = wait_for(lambda: (lambda v: v and v.frame[:2] == (left + 60, top_edge + 40) and v)(
            desktop.view("Orvane")), "the window to follow the drag")
        # The close box: the last button, square, at the right end of the bar.
        left, top_edge, right, _ = moved.frame
        desktop.click(right - bar // 2, top_edge + bar // 2)
        assert game.exited() == 0
        assert "set_maximized" not in desktop.toplevel("Orvane").requests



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
