"""The menus for a player at the keys: Alt lights the menu bar, F10 opens its first menu, Left and
Right go round its menus and the system menu (whose Alt+Space the window manager keeps here), and
however the player leaves them the keyboard is back on the list of the side to move: Down chooses
its next ship and Esc ends the program. Where the keys go shows on the screen in every state: the
focused control's frame, or the lit title of the menu bar."""

from desktop import wait_for
from focus_test import hammer_moves, keyboard_on
from game import SHIPS

# Walks through the menus, each ending where the player left them. "about" waits for the About
# box to show before the keys go on.
WALKS = {
    "alt+f esc alt+h esc": ["alt+f", "Escape", "alt+h", "Escape"],
    "alt+f esc alt+h a return": ["alt+f", "Escape", "alt+h", "a", "about", "Return"],
    "f10 esc": ["F10", "Escape"],
    "f10 f10": ["F10", "F10"],
    "alt esc": ["alt", "Escape"],
    "alt alt": ["alt", "alt"],
    "alt alt+h a return": ["alt", "alt+h", "a", "about", "Return"],
    "alt+f right esc": ["alt+f", "Right", "Escape"],
}


def walk(game, keys):
    for key in keys:
        if key == "about":
            game.window("About Orvane")
        else:
            game.press(key)
    game.gone("About Orvane")
    game.wait_no_popup()


def test_every_walk_through_the_menus_gives_the_keyboard_back(game):
    for index, (name, keys) in enumerate(WALKS.items(), start=1):
        walk(game, keys)
        try:
            keyboard_on(game, "Blue", index)
        except AssertionError as error:
            raise AssertionError(f"after {name}: {error}") from None
    # Where the player put the keyboard, it comes back to.
    game.press("Tab")
    damage = game.wait_focus("text", "Damage")
    walk(game, WALKS["alt+f esc alt+h esc"])
    game.wait_focus_on(damage, "the Damage figure")
    game.press("Escape")
    assert game.exited() == 0


# --- what the screen shows ---

def blue(colour):
    """The highlight and the focus frame are dark blues, as nothing else around them is."""
    r, g, b = colour
    return b - max(r, g) > 60


def blue_pixels(game, accessible, shot=None):
    x, y, width, height = game.extents(accessible)
    shot = shot or game.desktop.screenshot()
    return sum(blue(shot.pixel(px, py)) for py in range(y, y + height)
               for px in range(x, x + width))


def frame_shown(game, accessible, shot):
    """Whether the control's focus frame shows: most of its outline is blue."""
    _, _, width, height = game.extents(accessible)
    return blue_pixels(game, accessible, shot) >= 1.5 * (width + height)


def expect_frame(game, accessible, what, others=()):
    """Waits until the screen shows the focus frame on `accessible`, and on none of `others`."""
    def shown():
        shot = game.desktop.screenshot()
        return (frame_shown(game, accessible, shot)
                and not any(blue_pixels(game, other, shot) for other in others))
    wait_for(shown, f"the focus frame on {what}")


def expect_list_frame(game, side, state):
    other = "Red" if side == "Blue" else "Blue"
    game.wait_focus_on(game.fleet_list(side), f"the {side} list")
    expect_frame(game, game.fleet_list(side), f"the {side} list {state}",
                 [game.fleet_list(other)])


def test_the_focused_control_shows_its_focus_in_every_state(game):
    expect_list_frame(game, "Blue", "at start")

    game.press("alt+f")
    game.wait_popup()
    game.press("Escape")
    expect_list_frame(game, "Blue", "after a menu's Esc")

    game.press("alt+h", "a")
    box = game.window("About Orvane")
    expect_frame(game, game.control("push button", "OK", box), "the About box's OK")
    game.press("Return")
    game.gone("About Orvane")
    expect_list_frame(game, "Blue", "after the About box")

    hammer_moves(game)
    expect_list_frame(game, "Red", "after a move")

    game.click_board(*SHIPS["Red"][0][1:3])  # Ranger stays: Blue to move again
    game.wait_turn("Blue")
    box = game.play_to_blue_win()
    expect_frame(game, game.control("push button", "Yes", box), "the Play again box's Yes")
    game.answer_box("Play again?", "Yes", how="Return")
    game.wait_turn("Red")  # a new game after a Blue win opens with Red to move
    expect_list_frame(game, "Red", 'after "Play again?"')


def menu_title(game, name):
    return game.control("menu item", name, game.control("menu bar", None, game.main_window()))


def title_lit(game, name):
    """Whether the menu bar's title is drawn lit: most of it in the highlight."""
    title = menu_title(game, name)
    _, _, width, height = game.extents(title)
    return blue_pixels(game, title) > width * height // 2


def test_alt_lights_the_menu_bar_and_esc_puts_it_out(game):
    assert not title_lit(game, "File")
    game.press("alt")
    game.wait_focus("menu bar")
    wait_for(lambda: title_lit(game, "File"), "the File title lit")
    assert not title_lit(game, "Help")
    game.press("Right")
    wait_for(lambda: title_lit(game, "Help") and not title_lit(game, "File"),
             "the Help title lit in place of File")
    game.press("Escape")
    keyboard_on(game, "Blue", 1)
    wait_for(lambda: not title_lit(game, "Help"), "the Help title out")


def test_f10_opens_the_first_menu_at_its_first_entry(game):
    game.press("F10")
    popup = game.wait_popup()
    x, _, _, _ = game.geometry(popup)
    assert abs(x - game.extents(menu_title(game, "File"))[0]) <= 4, "the menu is not under File"
    # New is active: one Down reaches Exit.
    game.press("Down", "Return")
    assert game.exited() == 0


def open_menu_x(game):
    """The left edge of the one open menu."""
    def one():
        popups = game.popups()
        return popups[0] if len(popups) == 1 else None
    return game.geometry(wait_for(one, "one menu open"))[0]


def test_the_system_menu_by_keyboard(game):
    bar_x = game.extents(game.control("menu bar", None, game.main_window()))[0]
    file_x = game.extents(menu_title(game, "File"))[0]
    help_x = game.extents(menu_title(game, "Help"))[0]
    # Round the ring: File, the system menu (at the bar's left end, before File), File again,
    # and the other way past the system menu to Help.
    game.press("F10")
    for key, x, where in [(None, file_x, "File"), ("Left", bar_x, "the system menu"),
                          ("Right", file_x, "File"), ("Left", bar_x, "the system menu"),
                          ("Left", help_x, "Help")]:
        if key:
            game.press(key)
        wait_for(lambda: abs(open_menu_x(game) - x) <= 4, f"{where} open after {key}")
    game.press("Escape")
    keyboard_on(game, "Blue", 1)

    # From the lit menu bar, and on to the system menu's own entry.
    game.press("alt")
    game.wait_focus("menu bar")
    game.press("Left")
    wait_for(lambda: abs(open_menu_x(game) - bar_x) <= 4, "the system menu open after Alt, Left")
    game.press("a")  # &About Orvane...
    game.window("About Orvane")
    game.press("Return")
    game.gone("About Orvane")
    keyboard_on(game, "Blue", 2)
    game.press("Escape")
    assert game.exited() == 0
