"""The menus at the keys under Orca: each entry the keyboard reaches is heard, however the menus
were opened (F10, Alt and a letter) and walked (Left and Right between the menus and into the
system menu, Up and Down within one), and leaving them is heard on the list the keyboard comes
back to."""

from reader import reader_test

LIST = ["United America: combo box.", "Hammer.", "Bomber; Blue to move."]

# The ring of menus: the system menu, File, Help. Help has one entry, so its Down goes nowhere.
WALKS = {
    "F10": [("F10", "New."), ("Right", "About."), ("Right", "Minimize."), ("Left", "About."),
            ("Left", "New."), ("Down", "Exit."), ("Up", "New.")],
    "Alt+F": [("alt+f", "New."), ("Right", "About."), ("Left", "New."), ("Left", "Minimize."),
              ("Down", "Close."), ("Right", "New.")],
}


@reader_test
def test_every_entry_the_keys_reach_in_the_menus_is_heard(reader, game):
    for name, keys in WALKS.items():
        for key, entry in keys:
            said = reader.hear(entry, lambda: game.press(key))
            assert said == [entry], (name, key, said)
        said = reader.hear(LIST[-1], lambda: game.press("Escape"))
        assert said[-3:] == LIST, (name, said)
