"""A whole game by keys alone under Orca, no pointer at all: the board reached from the lists in
one key, the target heard as it moves, the position on request, and every kind of outcome heard
once, in the order it happened: a plain move, a refused one, a boarding, a fight won, a fight
lost, a repair, the win and "Play again?". And a click of a sighted partner while the focus is
on a figure: the move and the turn passing are heard all the same."""

import sys
import time

from reader import reader_test

BOARD = "Board canvas."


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

    # The board, one key from the Blue list; the target starts on the selected ship.
    description = board_description("Blue", "United America", "Hammer")
    said = p.hear(description, "shift+Tab")
    assert said == [BOARD, description], said
    p.target("10 right of Hammer, at 60, 20.", "Right")
    p.target("10 right, 1 down of Hammer, at 60, 21.", "shift+Down")
    p.target("on Hammer, at 50, 20.", "Home")
    p.target("No enemy in reach.", "e")
    # The position on request: the selected ship, every ship afloat nearest first, the reach.
    said = p.hear_ending("In reach: nothing.", "s")
    assert said[0].startswith("Blue to move, Hammer selected at 50, 20, damage 0. Enemies: "
                              "Ranger at 635, 560, damage 0; ESS Burke at 650, 515"), said
    assert "Own ships: Wolfpack at 25, 73, damage 0; Nightstalker" in said[0], said

    # UESC Washington sets out: a plain move.
    p.choose("Blue", "UESC Washington", "Shuttle", *["Down"] * 5)
    p.target("100 right, 100 down of UESC Washington, at 280, 132.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to 280, 132. Red to move, Ranger selected.")

    # Red's Hunter tries past the right edge: refused, and Red keeps the turn.
    p.choose("Red", "Hunter", "Fighter", "Down")
    p.target("34 right of Hunter, at 799, 500; no move: past the right limit.", "ctrl+Right")
    p.commit("No move: past the right limit.")
    p.choose("Red", "ESS Burke", "Destroyer", *["Down"] * 4)
    p.target("90 up of ESS Burke, at 650, 425.", "ctrl+Up")
    p.commit("ESS Burke to 650, 425. Blue to move, UESC Washington selected.")

    p.target("100 right, 100 down of UESC Washington, at 380, 232.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to 380, 232. Red to move, ESS Burke selected.")
    p.choose("Red", "ESS Nelson", "Destroyer", "Down")
    p.target("90 left, 90 up of ESS Nelson, at 600, 390.", "ctrl+Left", "ctrl+Up")
    p.commit("ESS Nelson to 600, 390. Blue to move, UESC Washington selected.")
    p.target("100 right, 100 down of UESC Washington, at 480, 332.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to 480, 332. Red to move, ESS Nelson selected.")
    p.choose("Red", "Hunter", "Fighter", *["Up"] * 5)
    p.target("120 left, 120 up of Hunter, at 645, 380.", "ctrl+Left", "ctrl+Up")
    p.commit("Hunter to 645, 380. Blue to move, UESC Washington selected.")
    p.target("100 right, 100 down of UESC Washington, at 580, 432.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Washington to 580, 432. Red to move, Hunter selected.")
    p.choose("Red", "Ranger", "Fighter", "Up")
    p.commit("Ranger to 635, 560. Blue to move, UESC Washington selected.")

    # The enemies in reach, nearest first; the third is ESS Burke, which the shuttle boards.
    p.target("20 right, 42 up of UESC Washington, at 600, 390; engages ESS Nelson.", "e")
    p.target("65 right, 52 up of UESC Washington, at 645, 380; engages Hunter.", "e")
    p.target("70 right, 7 up of UESC Washington, at 650, 425; engages ESS Burke.", "e")
    p.commit("UESC Washington to 650, 425. Fights ESS Burke: ESS Burke boarded and taken, "
             "25 troops left; UESC Washington damage 53. Red to move, ESS Nelson selected.")

    # Hunter takes the damaged shuttle: a fight won; then repairs at its station.
    p.choose("Red", "Hunter", "Fighter", *["Up"] * 5)
    p.target("5 right, 45 down of Hunter, at 650, 425; engages UESC Washington.", "e")
    p.commit("Hunter to 650, 425. Fights UESC Washington: UESC Washington destroyed; Hunter "
             "damage 45. Blue to move, UESS Defender selected.")
    p.choose("Blue", "UESC Montana", "Shuttle", "Up", "Up")
    p.target("100 right, 100 down of UESC Montana, at 230, 200.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Montana to 230, 200. Red to move, Hunter selected.")
    p.choose("Red", "Hunter", "Fighter")  # from the list: Tab, R, Space
    p.target("112 right, 15 up of Hunter, at 762, 410, in the Red repair station; repairs.", "r")
    p.commit("Hunter to 762, 410, in the Red repair station. Repaired: damage 35. Blue to move, "
             "UESC Montana selected.")

    # ESS Nelson attacks UESC Montana and loses: a fight lost.
    p.target("100 right, 100 down of UESC Montana, at 330, 300.", "ctrl+Right", "ctrl+Down")
    p.commit("UESC Montana to 330, 300. Red to move, Hunter selected.")
    p.choose("Red", "ESS Nelson", "Destroyer", *["Down"] * 5)
    p.target("90 left, 90 up of ESS Nelson, at 510, 300.", "ctrl+Left", "ctrl+Up")
    p.commit("ESS Nelson to 510, 300. Blue to move, UESC Montana selected.")
    p.target("100 right of UESC Montana, at 430, 300.", "ctrl+Right")
    p.commit("UESC Montana to 430, 300. Red to move, ESS Nelson selected.")
    p.target("80 left of ESS Nelson, at 430, 300; engages UESC Montana.", "e")
    p.commit("ESS Nelson to 430, 300. Fights UESC Montana: ESS Nelson destroyed; UESC Montana "
             "damage 83. Blue to move, UESC Montana selected.")

    # Nightstalker flies to the Red base; Red's destroyed ship cannot move, Ranger stays.
    p.choose("Blue", "Nightstalker", "Light fighter", "Up", "Up")
    p.target("135 right, 135 down of Nightstalker, at 256, 185.", "ctrl+Right", "ctrl+Down")
    p.commit("Nightstalker to 256, 185. Red to move, Ranger selected.")
    p.choose("Red", "ESS Nelson (KIA)", "Destroyer", "End")
    p.commit("No move: ESS Nelson is destroyed.")
    p.choose("Red", "Ranger", "Fighter", "Home")
    p.commit("Ranger to 635, 560. Blue to move, Nightstalker selected.")
    p.target("135 right, 135 down of Nightstalker, at 391, 320.", "ctrl+Right", "ctrl+Down")
    p.commit("Nightstalker to 391, 320. Red to move, Ranger selected.")
    p.commit("Ranger to 635, 560. Blue to move, Nightstalker selected.")
    p.target("70 right, 135 down of Nightstalker, at 461, 455.", "ctrl+Down", *["Right"] * 7)
    p.commit("Nightstalker to 461, 455. Red to move, Ranger selected.")
    p.commit("Ranger to 635, 560. Blue to move, Nightstalker selected.")
    p.target("1 left, 105 down of Nightstalker, at 460, 560, in the Red base; wins.", "b")

    # The win: the box says who won; after a Yes the board tells the move and the new game.
    mark = reader.mark()
    game.press("space")
    said = reader.hear("Blue wins! Play again?", since=mark)
    assert "Blue wins! Play again?" in said and said[0].endswith("Play again?"), said
    game.window("Play again?")
    # The window comes back with the box gone, and the board tells the move and the new game:
    # as its news when the focus is back in time, else in its description as the focus arrives.
    moved = "Nightstalker to 460, 560, in the Red base. New game."
    either = [f"{moved} Red to move, Ranger selected.",
              f"{moved} Red (Europe) to move; selected ship: Ranger."]
    said = p.hear_ending(".", "Return", until=lambda u: u in either)
    assert said[-2:] in ([BOARD, either[0]], [BOARD, either[1]]), said
    # The new game goes on on the board: the loser's ship under the target.
    p.target("10 left of Ranger, at 625, 560.", "Left")

    print(f"outcome latencies (s): {[round(t, 3) for t in p.latencies]}; "
          f"max {max(p.latencies):.3f}", file=sys.stderr)
    for outcome, keys in p.keystrokes:
        print(f"{keys} keys from the list: {outcome}", file=sys.stderr)


@reader_test
def test_a_click_with_the_focus_on_a_figure_tells_the_move_and_the_turn(reader, game):
    # At the start the panel shows Ranger's figures while the Blue list shows Hammer: the
    # figures say whose they are.
    said = reader.hear("Ranger's.", lambda: game.press("Tab"))
    assert said == ["Damage: read only text.", "0.", "Ranger's."], said
    said = reader.hear("Hammer to 60, 40. Red to move, Ranger selected.",
                       lambda: game.click_board(60, 40))
    assert said[-2:] == [BOARD, "Hammer to 60, 40. Red to move, Ranger selected."], said
    said = reader.hear("Ranger's.", lambda: game.press("Tab"))
    assert said == ["Experience: read only text.", "85.", "Ranger's."], said
