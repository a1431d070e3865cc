// What the dialog layer tells assistive technology while a window answers one click or key: each
// change once, the news first. Private to the dialog layer.
//
// Implemented: a scope (ReaderMove) around the handling of one input of a window. While one is
// open, the accessibility events of that window's controls wait, one of each kind for each
// object (a list's choice, a name, each state, a text), and go out when the scope ends; focus
// events, which carry the news of a move, go at once, each after the waiting changes of the
// object that takes the focus. Whatever the scope: no caret or selection events for a
// read-only text (the figures: nothing there moves but the figure itself), and no news of a
// list's choice when the list shows the entry it showed when readers were last told. Events of
// another window (a box that the move opens) go at once, after everything that waited.
// Not implemented: several windows answering moves at once.
#pragma once

class QWidget;

// Has the layer sift the accessibility events before the platform's bridge sends them. Safe to
// call more than once.
void InstallReaderEvents();

class ReaderMove {
public:
    explicit ReaderMove(QWidget* window);
    ~ReaderMove();
    ReaderMove(const ReaderMove&) = delete;
    ReaderMove& operator=(const ReaderMove&) = delete;
};
