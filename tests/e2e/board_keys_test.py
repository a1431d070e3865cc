"""A sighted player without a mouse: the board one key from the list, the target on the screen
only while the board has the focus, a move by the arrows and Space, and the turn passing."""

from game import SHIPS, square_shown
from harness import wait_for

TARGET = (0, 255, 255)


def target_at(board, x, y):
    """Whether the board shows the target's mark round (x, y): its frame's corners and centre."""
    return all(board.pixel(px, py) == TARGET
               for px, py in [(x - 5, y - 5), (x + 5, y + 5), (x - 5, y + 5), (x + 1, y)])


def no_target(board):
    return TARGET not in board.region(0, 0, 800, 600)


def test_a_move_by_the_arrows_and_space(game):
    game.wait_focus_on(game.fleet_list("Blue"), "the Blue list")
    # The start position on the screen (Hammer's square), and no target on it.
    wait_for(lambda: square_shown(game.board(), 50, 20, SHIPS["Blue"][0][3]), "the start position")
    assert no_target(game.board())

    # Shift+Tab from the Blue list: the board, with the target on Hammer.
    game.press("shift+Tab")
    wait_for(lambda: target_at(game.board(), 50, 20), "the target on Hammer")
    game.press("Right", "Right", "Down", "shift+Right")
    wait_for(lambda: target_at(game.board(), 71, 30), "the target at 71, 30")
    assert not target_at(game.board(), 50, 20)

    game.press("space")
    # Red to move: its choice framed, Hammer's square gone, the target on Ranger.
    _, rx, ry, reach = SHIPS["Red"][0]
    wait_for(lambda: square_shown(game.board(), rx, ry, reach), "Ranger's square")
    wait_for(lambda: target_at(game.board(), rx, ry), "the target on Ranger")
    assert not square_shown(game.board(), 50, 20, 100)

    # Shift+Tab to the Red list: the target is gone from the screen.
    game.press("shift+Tab")
    game.wait_focus_on(game.fleet_list("Red"), "the Red list")
    wait_for(lambda: no_target(game.board()), "the target to go")
    # Hammer was drawn where the keys moved it: its square comes back with Blue's turn.
    game.press("Tab", "space")
    _, _, _, hammer_reach = SHIPS["Blue"][0]
    wait_for(lambda: square_shown(game.board(), 71, 30, hammer_reach), "Hammer's square at 71, 30")
