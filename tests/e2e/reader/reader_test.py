"""What a player hears from Orca: the ship each list shows, its type and the turn, on focus and
after every choice; each figure of the panel once, with whose it is; the turn passing, with the
move that passed it; a destroyed ship's entry; the board and the panel in flat review. And what
a screen reader finds of each list and figure over AT-SPI."""

from game import BOARD_INTRO, BOARD_SAID, has_state, relation_targets, text_of
from reader import reader_test


def read_list(label, ship, description):
    """What Orca says when the focus comes to a list, or the player chooses in it."""
    return [f"{label}: combo box.", ship if ship.endswith(")") else f"{ship}.", f"{description}."]


@reader_test
def test_start_reads_the_list_to_move_with_its_ship_type_and_turn(reader, game):
    expected = ["Orvane dialog.", *read_list("United America", "Hammer", "Bomber; Blue to move")]
    assert reader.at_start == expected, reader.at_start


@reader_test
def test_every_choice_in_a_list_is_read_with_label_ship_type_and_turn(reader, game):
    steps = [
        ("Down", "Longsword", "Fighter"),
        ("Down", "Nightstalker", "Light fighter"),
        ("Up", "Longsword", "Fighter"),
        ("Home", "Hammer", "Bomber"),
    ]
    for key, ship, kind in steps:
        said = reader.hear(f"{kind}; Blue to move.", lambda: game.press(key))
        assert said == read_list("United America", ship, f"{kind}; Blue to move"), (key, said)

    # Through the open list: walking it reads its entries, as Qt's lists do; choosing reads the
    # list as every other choice does.
    reader.hear("Longsword.", lambda: game.press("F4", "Down"))
    said = reader.hear("Fighter; Blue to move.", lambda: game.press("Return"))
    assert said == read_list("United America", "Longsword", "Fighter; Blue to move"), said
    # Opened again, it starts from the entry shown.
    reader.hear("Hammer.", lambda: game.press("F4", "Up"))
    said = reader.hear("Bomber; Blue to move.", lambda: game.press("Return"))
    assert said == read_list("United America", "Hammer", "Bomber; Blue to move"), said


@reader_test
def test_troop_carrier_figures_are_read_once_whole_with_their_labels(reader, game):
    for ship in ("Longsword", "Nightstalker", "Tigershark", "UESC Montana"):
        reader.hear(lambda u: u.endswith("; Blue to move."), lambda: game.press("Down"))
    # UESC Montana, a shuttle: its five figures in tab order, and back to the list.
    figures = [("Damage", "0"), ("Experience", "80"), ("Morale", "80"), ("Troops", "150"),
               ("Troop experience", "90")]
    # Each says whose it is: the panel shows no name.
    for label, value in figures:
        said = reader.hear("UESC Montana's.", lambda: game.press("Tab"))
        assert said == [f"{label}: read only text.", f"{value}.", "UESC Montana's."], (label, said)
        assert text_of(game.labelled("text", label)) == value
    # The board comes after the panel (Red's list is disabled), then the list again.
    board = f"{BOARD_INTRO} Blue (United America) to move; selected ship: UESC Montana."
    said = reader.hear(board, lambda: game.press("Tab"))
    assert said == [BOARD_SAID, board], said
    said = reader.hear("Shuttle; Blue to move.", lambda: game.press("Tab"))
    assert said == read_list("United America", "UESC Montana", "Shuttle; Blue to move"), said


# Moves that bring Blue's Hammer and Red's Ranger together, Ranger attacking last: Ranger's
# light attack (85 + 85 + 90) beats Hammer's defence (60 + 70 + 80), and Hammer is destroyed.
# Each click passes the turn, and the keyboard with it, to the other list: the move is heard
# first, with whose turn it is now, then the list as the focus comes to it.
MOVES = [((150, 120), "Hammer to B2.", "Europe", "Ranger", "Fighter; Red to move"),
         ((515, 440), "Ranger to F5.", "United America", "Hammer", "Bomber; Blue to move"),
         ((250, 220), "Hammer to C3.", "Europe", "Ranger", "Fighter; Red to move"),
         ((395, 320), "Ranger to D4.", "United America", "Hammer", "Bomber; Blue to move"),
         ((340, 300), "Hammer to D4.", "Europe", "Ranger", "Fighter; Red to move"),
         # Blue's list moved on from the lost ship.
         ((345, 300), "Ranger to D4. Fights Hammer: Hammer destroyed; Ranger damage 70.",
          "United America", "Longsword", "Fighter; Blue to move")]


def heard_move(outcome, label, ship, description):
    side = "Red" if label == "Europe" else "Blue"
    return [f"{outcome} {side} to move, {ship} selected.", *read_list(label, ship, description)]


@reader_test
def test_a_move_passes_the_turn_read_with_side_and_its_ship(reader, game):
    for (x, y), *move in MOVES[:2]:
        said = reader.hear(f"{move[-1]}.", lambda: game.click_board(x, y))
        assert said == heard_move(*move), ((x, y), said)


@reader_test
def test_a_destroyed_ships_entry_is_read_when_chosen(reader, game):
    for (x, y), *move in MOVES:
        said = reader.hear(f"{move[-1]}.", lambda: game.click_board(x, y))
        assert said == heard_move(*move), ((x, y), said)
    blue = game.focused()
    said = reader.hear("Bomber; Blue to move.", lambda: game.press("Up"))
    assert said == read_list("United America", "Hammer (KIA)", "Bomber; Blue to move"), said
    assert blue.get_name() == "Hammer (KIA)"
    assert game.shown_ship(blue) == "Hammer (KIA)"


@reader_test
def test_flat_review_reads_the_ships_and_the_type_as_shown(reader, game):
    # Orca's flat review, line by line from the focused list down (keypad 8, then 9): the ships
    # on the board at the start, by their names, and the panel beside them on the same lines.
    lines = ["Nightstalker Hammer", "Wolfpack Europe:", "Ranger", "UESC Montana", "UESS Defender",
             "Type: Fighter", "Longsword", "Tigershark Damage: 0", "UESS Katana Experience: 85",
             "Morale: 90"]
    for key, line in zip(["KP_Up"] + ["KP_Page_Up"] * (len(lines) - 1), lines):
        said = reader.hear(line, lambda: game.press(key))
        assert said == [line], (key, said)


def labels_of(accessible):
    return [target.get_name() for target in relation_targets(accessible, "LABELLED_BY")]


def test_lists_and_figures_on_the_accessibility_bus(game):
    """Each list is called by the ship it shows, which is its text and its selected child too;
    the type text by its own words; each figure by its label, its figure its text, and it says
    whose figure it is."""
    def surface():
        out = {}
        for role, label in [("combo box", "United America"), ("combo box", "Europe"),
                            ("label", "Type"), ("text", "Damage"), ("text", "Experience"),
                            ("text", "Morale"), ("text", "Troops"), ("text", "Troop experience")]:
            node = game.labelled(role, label)
            shown = node.get_name() if role == "label" else text_of(node)
            out[label] = (node.get_name(), shown, labels_of(node), node.get_description())
            if role == "combo box":
                assert game.shown_ship(node) == node.get_name(), label
            if role == "text":
                assert has_state(node, "READ_ONLY") and not has_state(node, "EDITABLE"), label
        return out

    # At the start the panel shows Red's Ranger, the last list written.
    at_start = surface()
    assert at_start == {
        "United America": ("Hammer", "Hammer", ["United America:"], "Bomber; Blue to move"),
        "Europe": ("Ranger", "Ranger", ["Europe:"], "Fighter"),
        "Type": ("Fighter", "Fighter", ["Type:"], ""),
        "Damage": ("Damage", "0", ["Damage:"], "Ranger's"),
        "Experience": ("Experience", "85", ["Experience:"], "Ranger's"),
        "Morale": ("Morale", "90", ["Morale:"], "Ranger's"),
        "Troops": ("Troops", "0", ["Troops:"], "Ranger's"),
        "Troop experience": ("Troop experience", "0", ["Troop experience:"], "Ranger's"),
    }, at_start

    game.wait_focus("combo box", "Hammer")
    game.press("Down", "Down", "Down", "Down")
    game.wait_focus("combo box", "UESC Montana")
    carrier = surface()
    assert carrier == {
        "United America": ("UESC Montana", "UESC Montana", ["United America:"],
                           "Shuttle; Blue to move"),
        "Europe": ("Ranger", "Ranger", ["Europe:"], "Fighter"),
        "Type": ("Shuttle", "Shuttle", ["Type:"], ""),
        "Damage": ("Damage", "0", ["Damage:"], "UESC Montana's"),
        "Experience": ("Experience", "80", ["Experience:"], "UESC Montana's"),
        "Morale": ("Morale", "80", ["Morale:"], "UESC Montana's"),
        "Troops": ("Troops", "150", ["Troops:"], "UESC Montana's"),
        "Troop experience": ("Troop experience", "90", ["Troop experience:"], "UESC Montana's"),
    }, carrier
