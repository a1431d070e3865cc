"""What a player hears of the board's keys under Orca, by keys alone: every key that asks for words
gets them each time it is pressed, the same words again when nothing has changed; news is said
once, never again as the keyboard comes back; a new game is announced, and has no last move."""

from game import BOARD_INTRO, BOARD_SAID
from reader import reader_test

# How long Orca stays quiet before what it said of a key counts as all it says: its words follow
# a key within a few tenths of a second, and each of its utterances within milliseconds.
SETTLE = 0.4


def said_after(reader, game, *keys):
    """What Orca says after the keys, from its first words until it has been quiet a moment."""
    mark = reader.mark()
    game.press(*keys)
    return reader.first_words(mark, settle=SETTLE, timeout=10)


def pressed_twice(reader, game, key):
    """What Orca says of a key pressed twice, each press on its own."""
    return said_after(reader, game, key), said_after(reader, game, key)


@reader_test
def test_every_key_that_asks_for_words_is_heard_each_time(reader, game):
    said = said_after(reader, game, "shift+Tab")
    assert said[0].startswith("Board"), said
    # At the start Hammer reaches nothing: the jumps say so, the target stays on the ship; the
    # arrows with Ctrl go to the edge of the square, and again, and on at the board's edge.
    for key in ("s", "l", "e", "shift+e", "r", "b", "Next", "Prior", "Home", "ctrl+Left", "Left",
                "f", "shift+f", "p", "F1"):
        first, second = pressed_twice(reader, game, key)
        assert first and second == first, (key, first, second)

    # Red's Hunter: the repair station is the one point in its reach, where R and Page Down
    # leave the target; a move past the right limit is refused, and refused again.
    said_after(reader, game, "Home")
    said_after(reader, game, "space")
    said_after(reader, game, "shift+Tab")
    said = said_after(reader, game, "Down")
    assert "Hunter." in said, said
    said_after(reader, game, "Tab")
    for key in ("r", "Next"):
        first, second = pressed_twice(reader, game, key)
        assert first and second == first, (key, first, second)
        assert "repair" in first[-1], (key, first)
    said_after(reader, game, "ctrl+Right")
    first, second = pressed_twice(reader, game, "space")
    assert first == second == ["No move: past the right limit."], (first, second)


@reader_test
def test_news_is_said_once_and_a_new_game_is_announced(reader, game):
    blue = "Blue (United America) to move; selected ship: Hammer."
    red = "Red (Europe) to move; selected ship: Ranger."
    said = said_after(reader, game, "shift+Tab")
    assert said == [BOARD_SAID, f"{BOARD_INTRO} {blue}"], said
    moved = "Hammer to A1. Red to move, Ranger selected."
    assert said_after(reader, game, "space") == [moved]

    # Away and back: the board says whose turn it is, not the move again; L asks for it.
    said_after(reader, game, "Tab")
    said = said_after(reader, game, "shift+Tab")
    assert said == [BOARD_SAID, red], said
    assert said_after(reader, game, "l") == [moved]

    # File > New, from the board (F10 opens the File menu on New): a new game, whose turn and
    # ship; no last move in it.
    reader.hear("New.", lambda: game.press("F10"))
    said = reader.hear("New game. Blue to move, Hammer selected.", lambda: game.press("Return"))
    assert not any(u.startswith("Hammer to") for u in said), said
    assert said_after(reader, game, "l") == ["No move yet."]
    said_after(reader, game, "Tab")
    said = said_after(reader, game, "shift+Tab")
    assert said == [BOARD_SAID, blue], said
