// The kinds of a dialog template's controls: how each is made from its template, which messages
// it handles and how it carries its text. Private to the dialog layer.
//
// Implemented: push buttons (a click is a command; the default button is what Enter presses),
// group boxes, static texts (the mnemonic mark removed unless the template says no prefix, left
// or centred, wrapped), static pictures (the size of their bitmap), edits (read-only figures on
// the dialog's face, without a border where the template says so), drop-down lists (the list
// semantics of ListControl; the user's choice is a selection-change command). Each control kind
// is chosen once, when its control is made, and its window wrapper keeps it.
// Not implemented: check boxes, radio buttons, list boxes, scroll bars, editable combo boxes.
#pragma once

#include <QString>
#include <memory>

#include "platform/framework/control_kind.h"
#include "platform/types.h"

class QRect;
class QWidget;
class CWnd;
class DialogWindowsOwner;

namespace res {
struct ControlTemplate;
}

// What a static text or a button shows of its template text: '&' marks the mnemonic unless the
// template says no prefix, and "&&" is a plain '&'.
QString StaticText(const char* text, bool noPrefix);

// What a control being made needs of its dialog.
struct ControlSite {
    QWidget* client;  // the dialog's client area, the control's parent
    // Takes WM_COMMAND with the control's id and a notification code to the dialog.
    DialogWindowsOwner& dialog;
    // The command that Enter gives: the default push button's.
    int* defaultCommand;
};

// The kind of a template's control.
const ControlKind& ControlKindOf(const res::ControlTemplate& control);
