"""The window's general ways: the keys and boxes that end the program, and the About box."""

from harness import wait_for

ABOUT_TEXTS = ["Orvane Version 1.1", "Copyright (C) 2026 the Orvane developers"]


def expect_about_box(game):
    """The About box is up, with its texts and its OK button; returns it."""
    box = game.window("About Orvane")
    for text in ABOUT_TEXTS:
        game.control("label", text, box)
    game.control("push button", "OK", box)
    return box


# --- the ways out ---

def test_enter_ends_the_program(game):
    game.press("Return")
    assert game.exited() == 0


def test_esc_ends_the_program(game):
    game.press("Escape")
    assert game.exited() == 0


def test_the_close_box_ends_the_program(game):
    game.close_box()
    assert game.exited() == 0


def test_no_to_play_again_ends_the_program(game):
    game.play_to_blue_win()
    game.answer_box("Play again?", "No")
    assert game.exited() == 0


def test_alt_f4_ends_the_program_where_the_desktop_does_not_bind_it(game):
    # No window manager: nobody but the program itself hears Alt+F4.
    game.press("alt+F4")
    assert game.exited() == 0


test_alt_f4_ends_the_program_where_the_desktop_does_not_bind_it.desktop_options = {
    "window_manager": False}


# --- the About box ---

def test_about_opens_from_help_and_from_the_system_menu_and_closes_each_way(game):
    opens = [lambda: (game.click(game.control("menu item", "Help")),
                      game.click(game.control("menu item", "About"))),
             lambda: (game.open_system_menu(), game.press("a"))]  # &About Orvane...
    closes = [lambda box: game.click(game.control("push button", "OK", box)),
              lambda box: game.press("Return"),
              lambda box: game.press("Escape")]
    for open_box in opens:
        for close in closes:
            open_box()
            close(expect_about_box(game))
            game.gone("About Orvane")
            # Back in the game, which goes on: the keyboard is on the Blue list.
            game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
    game.press("Escape")
    assert game.exited() == 0


def test_alt_space_opens_the_system_menu_where_the_desktop_does_not_take_it(game):
    game.press("alt+space")
    game.wait_popup()
    game.press("a")  # &About Orvane...
    expect_about_box(game)
    game.press("Escape")
    game.gone("About Orvane")
    game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")


test_alt_space_opens_the_system_menu_where_the_desktop_does_not_take_it.desktop_options = {
    "window_manager": False}


# --- a screen smaller than the window ---

def test_on_a_small_screen_the_title_bar_and_both_lists_are_on_it(game):
    screen_width, screen_height = game.desktop.width, game.desktop.height
    x, y, width, _ = game.geometry()
    _, right, top, _ = game.frame_extents()
    assert y - top >= 0, f"the title bar starts at y = {y - top}, above the screen"
    assert x + width + right <= screen_width, \
        f"the frame ends at x = {x + width + right}, right of the {screen_width} px screen"
    for side in ("Blue", "Red"):
        lx, ly, lw, lh = game.extents(game.fleet_list(side))
        assert 0 <= lx and lx + lw <= screen_width and 0 <= ly and ly + lh <= screen_height, \
            f"the {side} list at {lx},{ly} ({lw} x {lh}) is not all on the screen"
    # A player reaches them: the keys choose in the Blue list, and the close box ends the game.
    blue = game.fleet_list("Blue")
    game.wait_focus_on(blue, "the Blue list")
    game.press("Down")
    wait_for(lambda: game.shown_ship(blue) == "Longsword", "the Blue list to show Longsword")
    game.close_box()
    assert game.exited() == 0


test_on_a_small_screen_the_title_bar_and_both_lists_are_on_it.desktop_options = {
    "width": 800, "height": 600}
