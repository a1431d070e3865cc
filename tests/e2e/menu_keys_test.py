"""The menu bar by keyboard gives the keyboard back: after any walk through it with Alt, its
letters, Esc, F10 and its commands, the list of the side to move has the focus again, Down
chooses its next ship, and Esc ends the program."""

from focus_test import keyboard_on


SEQUENCES = {
    "alt+f esc alt+h esc": ["alt+f", "Escape", "alt+h", "Escape"],
    "alt+f esc alt+h a return": ["alt+f", "Escape", "alt+h", "a", "about", "Return"],
    "f10 esc": ["F10", "Escape"],
}


def walk(game, keys):
    for key in keys:
        if key == "about":
            game.window("About Orvane")
        else:
            game.press(key)
    game.gone("About Orvane")


def test_every_walk_through_the_menu_bar_gives_the_keyboard_back(game):
    for index, (name, keys) in enumerate(SEQUENCES.items(), start=1):
        walk(game, keys)
        keyboard_on(game, "Blue", index)
    game.press("Escape")
    assert game.exited() == 0
