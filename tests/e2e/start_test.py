"""The program started as a player starts it: its window, its first board, its way out."""


def test_window_shows_board_and_focus_on_blue_list(game):
    window = game.main_window()
    x, y, width, height = game.extents(game.control("filler", None, window))
    assert (width, height) == (932, 600), f"client area {width}x{height}"
    # Blue moves first, and the keyboard is on its list.
    game.wait_focus("combo box")
    board = game.board()
    # The field is black where nothing stands (the middle of the board at the start).
    assert board.pixel(400, 300) == (0, 0, 0), board.pixel(400, 300)


def test_file_exit_ends_program(game):
    game.click(game.control("menu item", "File"))
    game.click(game.control("menu item", "Exit"))
    assert game.exited() == 0
