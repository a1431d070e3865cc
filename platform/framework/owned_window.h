// The windows a dialog owns (its popups, its boxes): their font and the owner they hand the
// activation back to. Private to the dialog layer.
#pragma once

class QWidget;

// A popup or a box owned by a dialog is drawn in the dialog's font. Qt hands a window's font on
// to the windows it owns only when they ask for it; otherwise they take Qt's default font.
void TakeOwnersFont(QWidget* window);

// The focused control of a window shows its focus frame however the focus came to it. Qt draws
// the frames of lists and buttons only once Tab has moved the focus in that window, which leaves
// a player at the keys who has not pressed Tab with no sign of where they go.
void ShowFocusAlways(QWidget* window);

// Once a modal box has gone its owner is the active window again, as the dialog manager leaves
// it, also where no window manager hands the activation on; the keyboard goes back to the
// control that had it.
void ReactivateOwner(QWidget* owner);
