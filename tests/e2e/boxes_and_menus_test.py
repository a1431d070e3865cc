"""The "Play again?" box and the popup menus look like the dialog: its font, and buttons with text
only.

The font is told from the screen: each text's ink is as wide as FreeType sets that text in the
dialog's font, Carlito at 11 px with letters drawn 0.2 px closer, and each probe text is one that
Qt's default font here (DejaVu Sans at 9 pt, 12 px) sets clearly wider. The bridge has no word on
it: Qt exposes no text attributes for labels and menu entries."""

import os

from desktop import rendered_text
from harness import Unavailable

DIALOG_FONT = ("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf", 11, -0.2)
DEFAULT_FONT = ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12, 0.0)
TOLERANCE = 2  # pixels of ink width: rounding of the letters' places, a mnemonic's underline


def ink_width(text, font):
    if not os.path.exists(font[0]):
        raise Unavailable(f"{font[0]} is missing: install fonts-crosextra-carlito and "
                          "fonts-dejavu-core (bash scripts/dev.sh test installs them)")
    image = rendered_text(text, *font)
    return image.ink(0, 0, image.width, image.height)[2]


def expect_dialog_font(texts_and_widths):
    """Each (text, width on screen) has the ink width of the dialog font, and the probe tells the
    fonts apart."""
    wrong = []
    for text, width in texts_and_widths:
        expected = ink_width(text, DIALOG_FONT)
        other = ink_width(text, DEFAULT_FONT)
        assert other - expected > 2 * TOLERANCE, f"{text!r} tells the fonts apart too little"
        if abs(width - expected) > TOLERANCE:
            wrong.append(f"{text!r} is {width} px wide: {expected} in the dialog's font, "
                         f"{other} in the default one")
    assert not wrong, "; ".join(wrong)


def popup_texts(game, texts):
    """The widths of the first words of the open popup's lines, paired with the texts expected
    there, top to bottom (a shortcut beside an entry is left out)."""
    x, y, width, height = game.geometry(game.wait_popup())
    # Inside the popup's frame; the entries' texts stand apart from their shortcuts.
    shot = game.desktop.screenshot()
    lines = shot.ink_lines(x + 3, y + 3, width - 6, height - 6)
    assert len(lines) == len(texts), f"{len(lines)} lines of text in the popup, not {len(texts)}"
    return [(text, shot.ink(*line, gap=6)[2]) for text, line in zip(texts, lines)]


def test_the_play_again_box_is_in_the_dialog_font_with_plain_buttons(game):
    box = game.play_to_blue_win()
    label = game.control("label", "Blue wins! Play again?", box)
    buttons = [game.control("push button", name, box) for name in ("Yes", "No")]
    shot = game.desktop.screenshot()
    measured = [("Blue wins! Play again?", shot.ink(*game.extents(label))[2])]
    icons = []
    for name, button in zip(("Yes", "No"), buttons):
        x, y, width, height = game.extents(button)
        inside = (x + 4, y + 4, width - 8, height - 8)  # within the button's bevel
        # No icon: nothing green or red beside the word. The face, the text and the default
        # button's frame are grey or a greyish blue.
        coloured = {c for c in shot.region(*inside) if max(c) - min(c) > 32 and c[2] < max(c)}
        if coloured:
            icons.append(f"the {name} button shows {len(coloured)} colours such as "
                         f"{sorted(coloured)[len(coloured) // 2]}")
        if name == "Yes":  # "No" is too short to tell the two fonts apart
            measured.append((name, shot.ink(*inside)[2]))
    assert not icons, "; ".join(icons)
    expect_dialog_font(measured)


def test_the_menus_are_in_the_dialog_font(game):
    menus = [(lambda: game.click(game.control("menu item", "File")), ["New", "Exit"]),
             (lambda: game.click(game.control("menu item", "Help")), ["About"]),
             (game.open_system_menu, ["Minimize", "Close", "About Orvane..."])]
    measured = []
    for open_menu, texts in menus:
        open_menu()
        measured += popup_texts(game, texts)
        game.click_board(700, 300)  # out of every ship's reach: it only closes the menu
        game.wait_no_popup()
    expect_dialog_font(measured)
