"""The keyboard follows the turn through everything that takes the focus away and gives it back:
the "Play again?" box, the menus, the About box, a new game, minimising. After each, the list of
the side to move has the keyboard focus, and Down chooses its next ship on the board."""

from game import SHIPS


def keyboard_on(game, side, index):
    """The focus is on `side`'s list, which shows its ship `index - 1`: Down chooses ship `index`,
    and the board frames that ship's square."""
    game.wait_focus_on(game.fleet_list(side), f"the {side} list")
    game.press("Down")
    game.wait_chosen(side, index)


def hammer_moves(game):
    """Blue's first move, a short one: Red is to move after it."""
    game.click_board(60, 40)
    game.wait_turn("Red")


# --- "Play again?" ---

def yes_to_play_again(game, how):
    game.play_to_blue_win()
    game.answer_box("Play again?", "Yes", how=how)
    # After a Blue win the new game opens with Red to move.
    game.wait_turn("Red")
    keyboard_on(game, "Red", 1)


def test_yes_by_mouse_leaves_the_keyboard_on_the_red_list(game):
    yes_to_play_again(game, "click")


def test_yes_by_enter_leaves_the_keyboard_on_the_red_list(game):
    yes_to_play_again(game, "Return")


def test_yes_by_y_leaves_the_keyboard_on_the_red_list(game):
    yes_to_play_again(game, "y")


def test_yes_leaves_the_keyboard_on_the_red_list_where_no_window_manager_hands_it_back(game):
    yes_to_play_again(game, "Return")


(test_yes_leaves_the_keyboard_on_the_red_list_where_no_window_manager_hands_it_back
 .desktop_options) = {"window_manager": False}


# --- the menus ---

def test_a_menu_closed_with_esc_gives_the_keyboard_back(game):
    # One Esc closes the menu and leaves the menu bar, however the menu was opened.
    ways = [lambda: game.press("alt+f"), lambda: game.press("alt+h"),
            lambda: game.click(game.control("menu item", "File"))]
    for index, open_menu in enumerate(ways, start=1):
        open_menu()
        game.wait_popup()
        game.press("Escape")
        keyboard_on(game, "Blue", index)


def test_a_move_right_after_a_menu_leaves_the_keyboard_on_the_next_list(game):
    # Alt alone: the menu bar is lit, with the keyboard, when the player clicks the board to move.
    game.press("alt")
    game.wait_focus("menu bar")
    hammer_moves(game)
    keyboard_on(game, "Red", 1)

    game.press("alt")
    game.wait_focus("menu bar")
    _, hunter_x, hunter_y, _ = SHIPS["Red"][1]
    game.click_board(hunter_x, hunter_y)  # Hunter stays where it is: a move all the same
    game.wait_turn("Blue")
    keyboard_on(game, "Blue", 1)


def test_a_menu_closed_by_a_click_elsewhere_gives_the_keyboard_back(game):
    # A click on the board outside Hammer's reach: nothing moves, whatever reaches the board.
    for index, open_menu in enumerate([lambda: game.press("alt+f"),
                                       lambda: game.click(game.control("menu item", "Help"))],
                                      start=1):
        open_menu()
        game.wait_popup()
        game.click_board(700, 300)
        keyboard_on(game, "Blue", index)


def test_the_system_menu_closed_with_esc_gives_the_keyboard_back(game):
    hammer_moves(game)
    game.open_system_menu()
    game.press("Escape")
    keyboard_on(game, "Red", 1)


# --- the About box, a new game, minimising ---

def test_the_about_box_closed_each_way_gives_the_keyboard_back(game):
    ways = [lambda box: game.click(game.control("push button", "OK", box)),
            lambda box: game.press("Return"),
            lambda box: game.press("Escape"),
            lambda box: game.close_box("About Orvane")]
    hammer_moves(game)
    for index, close in enumerate(ways, start=1):
        game.click(game.control("menu item", "Help"))
        game.click(game.control("menu item", "About"))
        close(game.window("About Orvane"))
        game.gone("About Orvane")
        keyboard_on(game, "Red", index)


def test_file_new_gives_the_keyboard_to_the_blue_list(game):
    # Each time from a game in which Red is to move and its list has the keyboard.
    ways = [lambda: (game.click(game.control("menu item", "File")),
                     game.click(game.control("menu item", "New"))),
            lambda: game.press("alt+f", "n")]
    for index, file_new in enumerate(ways, start=1):
        hammer_moves(game)
        keyboard_on(game, "Red", 1)
        file_new()
        game.wait_turn("Blue")
        keyboard_on(game, "Blue", 1)


def test_minimised_and_restored_the_window_gives_the_keyboard_back(game):
    hammer_moves(game)
    game.open_system_menu()
    game.press("n")  # Mi&nimize
    game.wait_minimised()
    game.restore()
    keyboard_on(game, "Red", 1)
