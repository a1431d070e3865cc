// The program's pictures at the device pixel ratio of each screen.
#include "platform/drawing/picture.h"

#include "platform/desktop/zoom.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

int g_preparations = 0;

// Ratios come from screens and transforms as floating-point numbers; two that differ by less than
// this are the same screen density.
bool SameRatio(qreal a, qreal b) {
    return std::abs(a - b) < 1e-6;
}

// At one device pixel per picture pixel the bitmap itself is the picture.
bool BitmapRatio(qreal ratio) {
    return SameRatio(ratio, 1);
}

// Every picture loaded and still held by a bitmap, a DC or a control.
std::vector<std::weak_ptr<ScaledPicture>>& LivePictures() {
    static std::vector<std::weak_ptr<ScaledPicture>> pictures;
    return pictures;
}

// A screen that joins later (a monitor plugged in) gets its ratio prepared before any window
// can reach it.
void FollowNewScreens() {
    static QCoreApplication* following = nullptr;
    if (qApp == nullptr || following == qApp) return;
    following = qApp;
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [](QScreen* screen) {
        ScaledPicture::PrepareAll(screen->devicePixelRatio() * WindowZoom());
    });
}

}  // namespace

qreal PaintedPixelRatio(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const qreal scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? scale : 1.0;
}

ScaledPicture::ScaledPicture(unsigned id, QPixmap bitmap) : m_id(id), m_bitmap(std::move(bitmap)) {}

std::shared_ptr<ScaledPicture> ScaledPicture::Load(unsigned id) {
    const QImage image = ReadResourceImage(QStringLiteral(":/res/bitmaps/%1.bmp").arg(id), "bmp");
    if (image.isNull()) return nullptr;
    ++g_preparations;
    // Converted here, once per load, to the format the screen blits fastest, so that a paint
    // copies pixels and never converts a colour table.
    QPixmap bitmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    if (bitmap.isNull()) return nullptr;
    std::shared_ptr<ScaledPicture> picture(new ScaledPicture(id, std::move(bitmap)));

    if (qGuiApp != nullptr) {
        FollowNewScreens();
        for (const QScreen* screen : QGuiApplication::screens())
            picture->Prepare(screen->devicePixelRatio() * WindowZoom());
    }
    auto& live = LivePictures();
    std::erase_if(live, [](const std::weak_ptr<ScaledPicture>& p) { return p.expired(); });
    live.push_back(picture);
    return picture;
}

const QPixmap* ScaledPicture::Find(qreal ratio) const {
    for (const Prepared& p : m_prepared)
        if (SameRatio(p.ratio, ratio)) return p.pixmap.isNull() ? nullptr : &p.pixmap;
    return nullptr;
}

const QPixmap& ScaledPicture::For(qreal ratio) {
    Prepare(ratio);
    const QPixmap* prepared = Find(ratio);
    return prepared != nullptr ? *prepared : m_bitmap;
}

void ScaledPicture::Prepare(qreal ratio) {
    if (BitmapRatio(ratio) || !std::isfinite(ratio) || ratio <= 0) return;
    if (std::any_of(m_prepared.begin(), m_prepared.end(),
                    [ratio](const Prepared& p) { return SameRatio(p.ratio, ratio); }))
        return;
    ++g_preparations;

    // The art drawn for the next scale up; above 3 the finest there is; below 1 (a window drawn
    // smaller than its layout) the bitmap.
    const int scale = ratio < 1 ? 1 : ratio <= 2 || SameRatio(ratio, 2) ? 2 : 3;
    QImage art = scale == 1 ? m_bitmap.toImage()
                            : ReadResourceImage(
                                  QStringLiteral(":/res/bitmaps/%1@%2x.png").arg(m_id).arg(scale),
                                  "png");
    // Art of another size would move the picture on the board: the bitmap serves instead, as it
    // does where the art is missing.
    if (art.size() != m_bitmap.size() * scale) {
        m_prepared.push_back({ratio, QPixmap()});
        return;
    }
    art = art.convertToFormat(QImage::Format_RGB32);
    if (!SameRatio(ratio, scale)) {
        const QSize size(static_cast<int>(std::lround(m_bitmap.width() * ratio)),
                         static_cast<int>(std::lround(m_bitmap.height() * ratio)));
        art = art.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(art);
    pixmap.setDevicePixelRatio(ratio);
    m_prepared.push_back({ratio, std::move(pixmap)});
}

void ScaledPicture::PrepareAll(qreal ratio) {
    for (const std::weak_ptr<ScaledPicture>& p : LivePictures())
        if (const std::shared_ptr<ScaledPicture> picture = p.lock()) picture->Prepare(ratio);
}

void ScaledPicture::FollowScreenOf(QWidget* widget) {
    if (widget != nullptr) PrepareAll(widget->devicePixelRatioF() * WindowZoom());
}

int ScaledPicture::Preparations() noexcept {
    return g_preparations;
}

QImage ReadResourceImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
