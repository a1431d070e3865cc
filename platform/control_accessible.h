// What the dialog layer tells assistive technology about its drop-down lists. Private to the
// dialog layer.
//
// Implemented: an accessible interface for every drop-down list, named by its accessible name
// (the label the template pairs it with), with the selected entry as its value, the open list
// as its one child, and the actions that open it; the description of a static text that a
// label names.
// Not implemented: editable combo boxes.
#pragma once

class QLabel;

// Has Qt ask the layer first for the interface of a drop-down list. Safe to call more than
// once; it must run before the first list is made, since Qt keeps the interface it made first.
void InstallControlAccessibility();

// A static text named by its label (the ship's type beside "Type:") would be read by that name
// alone; its own text becomes its description, kept up to date by whoever writes the text.
void DescribeNamedText(QLabel* text);
