// A picture of the resources as each screen shows it: the bitmap itself where one device pixel is
// one picture pixel, and the art drawn for 2x and 3x where the screen is denser, so that ships
// and banner are as sharp as the text beside them. Private to the dialog layer.
//
// Which art a device pixel ratio gets: 1, the bitmap; below 1 (a window drawn smaller than its
// layout), the bitmap scaled down smoothly; 2 and 3, the art drawn for them;
// any ratio between, the next finer art scaled down smoothly; above 3, the 3x art scaled up
// smoothly. Whatever a ratio needs is read and scaled once, outside any paint: when the picture
// is loaded (for the ratios of the screens present) and when a window reaches a screen of a new
// ratio. A paint only copies.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

class ScaledPicture {
public:
    // Picture `id` of the resources (:/res/bitmaps/<id>.bmp, with <id>@2x.png and <id>@3x.png
    // beside it), ready for the ratios of the screens present; null when the bitmap itself is
    // missing or unreadable. Art missing for a scale leaves that scale to the bitmap, magnified
    // pixel for pixel.
    static std::shared_ptr<ScaledPicture> Load(unsigned id);

    // The bitmap, one picture pixel to one logical pixel.
    const QPixmap& Bitmap() const noexcept { return m_bitmap; }
    // The picture's size in logical pixels: the bitmap's.
    QSize Size() const noexcept { return m_bitmap.size(); }

    // The picture prepared for a device pixel ratio, its own ratio set to match; null when that
    // ratio has not been prepared (or shows the bitmap itself).
    const QPixmap* Find(qreal ratio) const;
    // The picture for a ratio, preparing it first if need be: not for use in a paint.
    const QPixmap& For(qreal ratio);

    // Prepares every picture alive for a ratio: a window has reached a screen of that ratio.
    static void PrepareAll(qreal ratio);
    // Prepares every picture alive for the ratio `widget` now has, when its window has moved to
    // another screen.
    static void FollowScreenOf(QWidget* widget);

    // Pictures read or scaled so far in the process: a paint must leave this as it was.
    static int Preparations() noexcept;

private:
    struct Prepared {
        qreal ratio;
        QPixmap pixmap;
    };

    explicit ScaledPicture(unsigned id, QPixmap bitmap);
    // Prepares the picture for a ratio: reads the art it needs and scales it, once.
    void Prepare(qreal ratio);

    unsigned m_id;
    QPixmap m_bitmap;
    std::vector<Prepared> m_prepared;
};

// A picture of the resources read as `format` ("png", "bmp"), without asking Qt's image plug-ins
// to recognise it; a null image when it is missing or unreadable.
class QImage;
QImage ReadResourceImage(const QString& path, const char* format);

// The device pixel ratio a painter draws at, read off its transform: a painter redirected into an
// image of another ratio (a grab, a render) still reports the window as its device.
class QPainter;
qreal PaintedPixelRatio(const QPainter& painter);
