"""A whole game by keys alone under Orca, no pointer at all: the board reached from the lists in
one key, the target heard as it moves, the position on request, and every kind of outcome heard
once, in the order it happened: a plain move, a refused one, a boarding, a fight won, a fight
lost, a repair, the win and "Play again?". And a click of a sighted partner while the focus is
on a figure: the move and the turn passing are heard all the same."""

import statistics
import sys
import time

from game import BOARD_INTRO, BOARD_SAID as BOARD
from reader import reader_test


def board_description(side, fleet, ship):
    # Orca ends a sentence with a full stop unless it ends in a bracket already.
    text = f"{side} ({fleet}) to move; selected ship: {ship}"
    return text if text.endswith(")") else text + "."


class Player:
    """The keyboard player's moves, each heard through to its end."""

    def __init__(self, reader, game):
        self.reader = reader
        self.game = game
        self.latencies = []  # seconds from a commit to the first word of its outcome
        self.pressed = None  # keys pressed since the focus was last on a list
        self.keystrokes = []  # per commit: the outcome, and the keys it took from the list

    def count(self, keys):
        if self.pressed is not None:
            self.pressed += len(keys)

    def hear(self, ending, *keys):
        self.count(keys)
        return self.reader.hear(ending, lambda: self.game.press(*keys))

    def hear_ending(self, tail, *keys, until=None):
        """What is said after the keys, once an utterance that ends with `tail` (or one that
        until() accepts) has come."""
        self.count(keys)
        return self.reader.hear(until or (lambda u: u.endswith(tail)),
                                lambda: self.game.press(*keys))

    def commit(self, expected):
        """Space on the board: what Orca says of the move is exactly `expected`."""
        mark = self.reader.mark()
        self.game.press("space")
        pressed = time.monotonic()
        if self.pressed is not None:
            self.keystrokes.append((expected, self.pressed + 1))
        self.pressed = None
        while not self.reader.spoken_since(mark) and time.monotonic() - pressed < 10:
            time.sleep(0.01)
        self.latencies.append(time.monotonic() - pressed)
        said = self.reader.hear(expected, since=mark)
        assert said == [expected], said
        return said

    def choose(self, side, ship, kind, *keys):
        """From the board to the list of the side to move (one key), the keys that choose `ship`
        there, and back to the board."""
        fleet = "United America" if side == "Blue" else "Europe"
        away, back = ("Tab", "shift+Tab") if side == "Blue" else ("shift+Tab", "Tab")
        said = self.hear_ending(f"; {side} to move.", away)
        assert said[0] == f"{fleet}: combo box.", said
        self.pressed = 0
        # One entry at a time, each heard before the next key, as a player listens.
        for key in keys:
            said = self.hear_ending(f"; {side} to move.", key)
        self.pressed = 0
        if keys:
            assert said[-2:] == [ship if ship.endswith(")") else f"{ship}.",
                                 f"{kind}; {side} to move."], said
        description = board_description(side, fleet, ship)
        said = self.hear(description, back)
        assert said == [BOARD, description], said

    def target(self, expected, *keys):
        said = self.hear(expected, *keys)
        assert said[-1] == expected, said
        return said


@reader_test
def test_a_whole_game_by_keys_alone_is_heard_move_by_move(reader, game):
    p = Player(reader, game)
    assert reader.at_start[-1] == "Bomber; Blue to move.", reader.at_start

    # The board, one key from the Blue list, says what it is for the first time; the target
    # starts on the selected ship.
    description = f'{BOARD_INTRO} {board_description("Blue", "United America", "Hammer")}'
    said = p.hear(description, "shift+Tab")
    assert said == [BOARD, description], said
    p.target("A1.", "Right")
    p.target("A1.", "shift+Down")
    p.target("On Hammer, A1.", "Home")
    p.target("No enemy in reach.", "e")
    # The position on request, short: the selected ship, its reach, the nearest enemy in moves,
    # the threats; then each fleet in full, the exact point and the keys.
    said = p.hear_ending("No threats.", "s")
    assert said[-1] == ("Blue to move. Hammer, bomber, undamaged, at A1. In reach: nothing. "
                        "Nearest enemy Ranger, 6 moves. No threats."), said
    assert len(said[-1].split()) <= 35, said
    said = p.hear_ending(".", "f", until=lambda u: u.startswith("Blue fleet, 9 afloat: "))
    assert said[-1].startswith("Blue fleet, 9 afloat: Hammer, bomber, at A1; Wolfpack, "), said
    said = p.hear_ending(".", "shift+f", until=lambda u: u.startswith("Red fleet, 7 afloat: "))
    assert said[-1].startswith("Red fleet, 7 afloat: Ranger, fighter, at G6, 6 moves; "), said
    p.target("Target at 50, 20, on Hammer. Hammer at 50, 20.", "p")
    said = p.hear_ending("last move.", "F1")
    assert said[-1].startswith("Arrows move the target") and len(said[-1].split()) <= 40, said

    # UESC Washington sets out: a plain move.
    p.choose("Blue", "UESC Washington", "Shuttle", *["Down"] * 5)
    p.target("C2.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to C2. Red to move, Ranger selected.")

    # Red's Hunter tries past the right edge: refused, and Red keeps the turn.
    p.choose("Red", "Hunter", "Fighter", "Down")
    p.target("H6; no move: past the right limit.", "ctrl+Right")
    p.commit("No move: past the right limit.")
    p.choose("Red", "ESS Burke", "Destroyer", *["Down"] * 4)
    p.target("G5.", "ctrl+Up")
    p.commit("ESS Burke to G5. Blue to move, UESC Washington selected.")

    p.target("D3.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to D3. Red to move, ESS Burke selected.")
    p.choose("Red", "ESS Nelson", "Destroyer", "Down")
    p.target("G4.", "ctrl+Left", "ctrl+Up")
    p.commit("ESS Nelson to G4. Blue to move, UESC Washington selected.")
    p.target("E4.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to E4. Red to move, ESS Nelson selected.")
    p.choose("Red", "Hunter", "Fighter", *["Up"] * 5)
    p.target("G4.", "ctrl+Left", "ctrl+Up")
    p.commit("Hunter to G4. Blue to move, UESC Washington selected.")
    p.target("F5.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to F5. Red to move, Hunter selected.")
    # A position with threats, reached by moves: the summary names them within its 35 words.
    said = p.hear_ending(".", "s", until=lambda u: u.startswith("Red to move. Hunter"))
    assert ("Threats: UESC Washington can reach your base; enemies can reach Hunter"
            in said[-1]), said
    assert len(said[-1].split()) <= 35, said
    p.choose("Red", "Ranger", "Fighter", "Up")
    p.commit("Ranger to G6. Blue to move, UESC Washington selected.")

    # The enemies in reach, nearest first; the third is ESS Burke, which the shuttle boards.
    p.target("G4; engages ESS Nelson.", "e")
    p.target("G4; engages Hunter.", "e")
    p.target("G5; engages ESS Burke.", "e")
    p.commit("UESC Washington to G5. Fights ESS Burke: ESS Burke boarded and taken, 25 troops "
             "left; UESC Washington damage 53. Red to move, ESS Nelson selected.")

    # Hunter takes the damaged shuttle: a fight won; then repairs at its station.
    p.choose("Red", "Hunter", "Fighter", *["Up"] * 5)
    p.target("G5; engages UESC Washington.", "e")
    p.commit("Hunter to G5. Fights UESC Washington: UESC Washington destroyed; Hunter damage 45. "
             "Blue to move, UESS Defender selected.")
    p.choose("Blue", "UESC Montana", "Shuttle", "Up", "Up")
    p.target("C3.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Montana to C3. Red to move, Hunter selected.")
    p.choose("Red", "Hunter", "Fighter")  # from the list: Tab, R, Space
    p.target("H5, in the Red repair station; repairs.", "r")
    p.commit("Hunter to H5, in the Red repair station. Repaired: damage 35. Blue to move, UESC "
             "Montana selected.")

    # ESS Nelson attacks UESC Montana and loses: a fight lost.
    p.target("D4.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Montana to D4. Red to move, Hunter selected.")
    p.choose("Red", "ESS Nelson", "Destroyer", *["Down"] * 5)
    p.target("F4.", "ctrl+Left", "ctrl+Up")
    p.commit("ESS Nelson to F4. Blue to move, UESC Montana selected.")
    p.target("E4.", "ctrl+Right")
    p.commit("UESC Montana to E4. Red to move, ESS Nelson selected.")
    p.target("E4; engages UESC Montana.", "e")
    p.commit("ESS Nelson to E4. Fights UESC Montana: ESS Nelson destroyed; UESC Montana damage "
             "83. Blue to move, UESC Montana selected.")

    # Nightstalker flies to the Red base; Red's destroyed ship cannot move, Ranger stays.
    p.choose("Blue", "Nightstalker", "Light fighter", "Up", "Up")
    p.target("C2.", "ctrl+Right", "ctrl+Down")
    p.commit("Nightstalker to C2. Red to move, Ranger selected.")
    p.choose("Red", "ESS Nelson (KIA)", "Destroyer", "End")
    p.commit("No move: ESS Nelson is destroyed.")
    p.choose("Red", "Ranger", "Fighter", "Home")
    p.commit("Ranger to G6. Blue to move, Nightstalker selected.")
    p.target("D4.", "ctrl+Right", "ctrl+Down")
    p.commit("Nightstalker to D4. Red to move, Ranger selected.")
    p.commit("Ranger to G6. Blue to move, Nightstalker selected.")
    # Seven quick Rights: the last ones all land in E5, so Orca may still say "E5." of a key
    # before the last after the test has heard it once; the exact point, asked next, comes after
    # every word of those keys, so the move's words are all that follow it.
    p.target("E5.", "ctrl+Down", *["Right"] * 7)
    said = p.hear_ending(".", "p", until=lambda u: u.startswith("Target at"))
    assert " of Nightstalker. Nightstalker at " in said[-1], said
    p.commit("Nightstalker to E5. Red to move, Ranger selected.")
    # One move from the Red base: Red hears the threat to its base.
    said = p.hear_ending(".", "s", until=lambda u: u.startswith("Red to move. Ranger"))
    assert "Threats: Nightstalker can reach your base" in said[-1], said
    assert len(said[-1].split()) <= 35, said
    p.commit("Ranger to G6. Blue to move, Nightstalker selected.")
    p.target("E6, in the Red base; wins.", "b")

    # The win: the move first, then the box that says who won; after a Yes the new game, whose
    # turn it is and their ship, as the first thing the window says when it is back.
    mark = reader.mark()
    game.press("space")
    said = reader.hear("Yes push button.", since=mark)
    assert said == ["Nightstalker to E6, in the Red base. Blue wins.", "alert Play again?",
                    "Blue wins! Play again?", "Yes push button."], said
    game.window("Play again?")
    before_yes = game.stderr()
    said = p.hear("New game. Red to move, Ranger selected.", "Return")
    assert said[-1] == "New game. Red to move, Ranger selected.", said
    assert not any("Nightstalker" in u for u in said), said
    # The new game goes on on the board: no move yet, the loser's ship under the target.
    p.target("No move yet.", "l")
    p.target("G6.", "Left")
    # Moves of the new game where each ship stays in its cell, for the time to each outcome.
    for _ in range(8):
        p.commit("Ranger to G6. Blue to move, Hammer selected.")
        p.commit("Hammer to A1. Red to move, Ranger selected.")

    print(f"outcome latencies (s): {[round(t, 3) for t in p.latencies]}; median of "
          f"{len(p.latencies)} {statistics.median(p.latencies):.3f}, max {max(p.latencies):.3f}",
          file=sys.stderr)
    for outcome, keys in p.keystrokes:
        print(f"{keys} keys from the list: {outcome}", file=sys.stderr)
    # A whole game under a reader, its quick bursts of keys included, says nothing on the
    # game's stderr, Yes by Return included.
    assert before_yes == "", before_yes
    assert game.stderr() == "", game.stderr()


@reader_test
def test_a_click_with_the_focus_on_a_figure_tells_the_move_and_the_turn(reader, game):
    # At the start the panel shows Ranger's figures while the Blue list shows Hammer: the
    # figures say whose they are.
    said = reader.hear("Ranger's.", lambda: game.press("Tab"))
    assert said == ["Damage: read only text.", "0.", "Ranger's."], said
    # The move is said beside the figure, which keeps the keyboard: no board around it.
    said = reader.hear("Hammer to A1. Red to move, Ranger selected.",
                       lambda: game.click_board(60, 40))
    assert said[-1] == "Hammer to A1. Red to move, Ranger selected.", said
    assert not any(u.startswith("Board") for u in said), said
    said = reader.hear("Ranger's.", lambda: game.press("Tab"))
    assert said == ["Experience: read only text.", "85.", "Ranger's."], said
