// The scale factor a user sets for Qt (QT_SCALE_FACTOR), kept to one the window can be shown at.
#pragma once

// The range of factors handed to Qt. Outside it Qt's geometry of a whole screen in logical pixels
// runs out of range (or to nothing) while it starts; the first window then brings the scale to
// one it can be shown at (see FitScaleToScreen), so nothing of the range shows on the screen.
inline constexpr double kSmallestFactor = 1.0 / 16;
inline constexpr double kLargestFactor = 16.0;

// Before Qt's application object exists, which reads QT_SCALE_FACTOR once: a value that is no
// scale (not a number, zero, negative, infinite) is taken out, after one line on stderr that
// names it and the program `name`, and the screen's own scale holds; a number outside the range
// above is set to the nearest end of it. Qt would take zero or a negative factor as it stands and
// divide by it.
void KeepScaleFactorShowable(const char* name);
