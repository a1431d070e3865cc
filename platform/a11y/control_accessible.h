// What the dialog layer tells assistive technology about its drop-down lists and read-only
// figures. Private to the dialog layer.
//
// Implemented: an accessible interface for every drop-down list, called by the entry it shows
// (unless given a name of its own) and labelled by its label, with that entry as its value and
// its text, the open list and the shown entry as its children, and the actions that open it;
// when the player chooses an entry, readers hear the list anew, label, entry and description.
// An accessible interface for every read-only edit: its figure as plain text with its caret,
// without the selection that the edit makes of its own on keyboard focus.
// Not implemented: editable combo boxes, editable text.
#pragma once

// Has Qt ask the layer first for the interfaces of lists and read-only edits. Safe to call more
// than once; it must run before the first control is made, since Qt keeps the interface it
// made first.
void InstallControlAccessibility();

class QString;
class QWidget;

// Where the layer's own accessible interfaces (lists, figures, keyboard areas) read a control's
// description from, without telling readers of each change: CWnd::SetAccessibleDescription.
// Kept beside the widget rather than in a property of it, which every move would pay a lookup
// by name and an event for.
void SetReaderDescription(QWidget* widget, const QString& description);
QString ReaderDescription(const QWidget* widget);
bool QuietDescriptions(const QWidget* widget);
