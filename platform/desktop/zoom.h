// How much smaller than its layout the layer draws its windows, on a screen too small for them
// at one device pixel per logical pixel. Private to the dialog layer.
#pragma once

#include <QPointF>
#include <QRect>

// Qt 6.4 draws nothing smaller than one device pixel per logical pixel, so below that the layer
// scales its windows itself: the dialog units, the fonts, the client area's painting and its
// clicks, by one factor chosen once, before the first window is made. Everything the program
// sees (the board's coordinates, the rectangles it invalidates, the places of its clicks) stays
// in the layout's own pixels. 1 on every screen that holds the windows.
qreal WindowZoom();
void SetWindowZoom(qreal zoom);

// A length of the layout in the window's pixels, rounded to nearest.
int Zoomed(int length);
// A rectangle of the layout in the window's pixels, its edges rounded to nearest: a control's.
QRect Zoomed(const QRect& rect);
// A rectangle of the layout in the window's pixels: its edges rounded outward, so that whatever
// covers part of a pixel of it gets that pixel.
QRect ZoomedOut(const QRect& rect);
// A rectangle of the window's pixels in the layout's: its edges rounded outward.
QRect UnzoomedOut(const QRect& rect);
// A point of the window's pixels in the layout's.
QPointF Unzoomed(const QPointF& point);
