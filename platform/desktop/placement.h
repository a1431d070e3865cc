// Where a dialog's window goes on a screen too small to hold it whole. Private to the dialog layer.
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The top-left corner for a window's frame (title bar and borders included) in a work area: where
// it is, but that a frame too wide for the area ends at the area's right edge, where the main
// dialog keeps its lists, and one too tall starts at the area's top, so that its title bar stays
// within reach. A frame that fits stays where it is.
QPoint PlaceInWorkArea(const QRect& frame, const QRect& workArea);

// Moves a window about to be shown onto its screen's work area by that rule.
void KeepOnScreen(QWidget& window);
