// Copying pictures onto device pixels: whether a painter puts whole logical pixels on whole
// device pixels and, where it does not, the device pixel a point falls on and a copy made in
// device pixels. Private to the dialog layer.
#pragma once

class QImage;
class QPainter;
class QPixmap;
class QPoint;
class QRect;

// Whether the painter puts whole logical pixels on whole device pixels: true at a whole scale on
// a window whose client area starts on a device pixel.
bool OnWholeDevicePixels(const QPainter& painter);

// At a fractional scale an edge of a copied picture can fall on the middle of a device pixel, and
// Qt's ways of copying a picture (one for a paint of the whole window, another for a paint
// clipped to a few rectangles) settle such a pixel differently: a partial repaint would leave a
// row or column that a full one does not. So there a picture is copied in device pixels onto a
// device rectangle worked out here, the same in every paint.
QPoint DevicePixelAt(const QPainter& painter, QPoint logical);

// Copies `source` (in the picture's own pixels) onto `target`, in the painter's device pixels.
void DrawOnDevicePixels(QPainter& painter, const QRect& target, const QPixmap& picture,
                        const QRect& source);
void DrawOnDevicePixels(QPainter& painter, const QRect& target, const QImage& picture,
                        const QRect& source);
