// Copying pictures onto device pixels, for the scales where logical pixels are not whole.
#include "platform/drawing/device_pixels.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTransform>
#include <cmath>

bool OnWholeDevicePixels(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const auto whole = [](qreal v) { return v == std::round(v); };
    // With rotation and shear ruled out by the type, scale and offset are all that is left to
    // test. The comparison is exact: a ratio of 1.5, or an offset of 0.5 at ratio 2, gives false.
    return t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && whole(t.dx()) &&
           whole(t.dy());
}

QPoint DevicePixelAt(const QPainter& painter, QPoint logical) {
    const QPointF p = painter.deviceTransform().map(QPointF(logical));
    // Halves go up on both sides of zero, unlike std::round: at ratio 1.5, logical 1 maps to 1.5
    // and gives 2, logical -1 maps to -1.5 and gives -1.
    return {static_cast<int>(std::floor(p.x() + 0.5)), static_cast<int>(std::floor(p.y() + 0.5))};
}

namespace {

// Overloads, so that the template below picks drawPixmap or drawImage by the picture's type.
void DrawPicture(QPainter& painter, const QRectF& target, const QPixmap& picture,
                 const QRectF& source) {
    painter.drawPixmap(target, picture, source);
}

void DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture,
                 const QRectF& source) {
    painter.drawImage(target, picture, source);
}

template <typename Picture>
void CopyOnDevicePixels(QPainter& painter, const QRect& target, const Picture& picture,
                        const QRect& source) {
    const QTransform world = painter.worldTransform();
    // The device transform is the world transform followed by Qt's own device scale and offset, so
    // this product is the inverse of that last part and cancels it: target coordinates reach the
    // device unchanged.
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    DrawPicture(painter, QRectF(target), picture, QRectF(source));
    // The caller's later drawing is in logical pixels again.
    painter.setWorldTransform(world);
}

}  // namespace

void DrawOnDevicePixels(QPainter& painter, const QRect& target, const QPixmap& picture,
                        const QRect& source) {
    CopyOnDevicePixels(painter, target, picture, source);
}

void DrawOnDevicePixels(QPainter& painter, const QRect& target, const QImage& picture,
                        const QRect& source) {
    CopyOnDevicePixels(painter, target, picture, source);
}
