// The font a dialog template names, as this system can show it.
//
// The templates' geometry is drawn for an 8-point face of another system, whose average letter is
// 6 and whose line is 13 pixels. It is set here in Carlito at 11 px, which has those metrics, or
// in Calibri, whose metrics Carlito shares; where neither is installed, in the system's sans-serif
// face at a size whose letters are no wider than Carlito's. The choice is made once, on the first
// call, while the application runs.
#pragma once

class QFont;

// The font for a template's face and point size (any face but the templates' own is taken as
// named, at its size at 96 dots per inch).
QFont DialogFont(const char* face, int points);
