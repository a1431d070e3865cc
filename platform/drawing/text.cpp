// Prepared texts: the board's words, drawn from images made once per font, colour and pixel
// ratio, and left undrawn where no font on the machine can show them.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtGlobal>
#include <QtGui/private/qtextengine_p.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/drawing/device_pixels.h"
#include "platform/drawing/picture.h"
#include "platform/gdi.h"

namespace {

// What of a font decides the look of a text; a plain record, so that no font object lives on in a
// cache after the application has gone.
struct FontKey {
    QString family;
    qreal pointSize;
    int pixelSize;
    int weight;
    int stretch;
    bool italic;
    int strategy;  // solid or smoothed letters
    int hinting;
    int dpiX;
    int dpiY;
    bool operator==(const FontKey&) const = default;
};

// Why a font cannot draw `text`, whose ink it puts in `ink` around an origin on the baseline, or
// nothing when it can: it lacks letters of the text, or its metrics are not those of a line of
// text (a line a few ems high at most, letters a few ems wide at most, ink within a line of them).
QString Unusable(const QFontMetrics& metrics, const QString& text, const QRect& ink, int advance,
                 qreal em) {
    const auto ucs4 = text.toUcs4();
    const bool lacksLetters = std::any_of(ucs4.begin(), ucs4.end(), [&](char32_t c) {
        return !QChar::isSpace(c) && !metrics.inFontUcs4(c);
    });
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    if (lacksLetters) return QStringLiteral("has no glyphs for ") + quoted;
    const int line = metrics.height();
    const QRect room =
        QRect(0, -metrics.ascent(), advance, line).adjusted(-line, -line, line, line);
    if (line <= 0 || line > 4 * em + 4 || advance > ucs4.size() * (4 * em + 4) ||
        !room.contains(ink))
        return QStringLiteral("makes %1 %2 x %3 pixels large")
            .arg(quoted)
            .arg(ink.width())
            .arg(ink.height());
    return {};
}

QtMessageHandler& BeforeFontNoise() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// With no font at all, Fusion gives every menu and list item it draws the point size that the
// font database reports for the font it could not find, -0.75, and Qt warns of it at every item
// of every paint. The cause is said once already; the lines per item would grow with the game.
void DropPointSizeNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg &&
        text.startsWith(QLatin1String("QFont::setPointSizeF: Point size <= 0")))
        return;
    BeforeFontNoise()(type, context, text);
}

// Said once in a run, however many texts and paints meet the font: one line, on stderr.
void WarnOnceOfUnusableFont(const QFont& font, const QString& why) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    qWarning(
        "No usable font for the board's words and names: \"%s\" %s; the board is drawn "
        "without them.",
        qUtf8Printable(font.family()), qUtf8Printable(why));
    BeforeFontNoise() = qInstallMessageHandler(DropPointSizeNoise);
}

// The part of a rendering that holds ink: a text's image has room round its letters for
// overhangs, and every pixel of that room is empty, which a copy need not touch. Null for an
// image with no ink at all.
QRect InkOf(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A text laid out once and measured twice, as QFontMetrics measures its advance and its bounding
// box, each on a layout of its own made alike: a word's image is sized by both.
class MeasuredText {
public:
    MeasuredText(const QString& text, const QFont& font) : m_layout(text, font) {
        m_layout.itemize();
    }

    // QFontMetrics::horizontalAdvance
    int Advance() const {
        const int length = Length();
        return length == 0 ? 0 : qRound(m_layout.width(0, length));
    }

    // QFontMetrics::boundingRect
    QRect Bounds() const {
        const int length = Length();
        if (length == 0) return {};
        const glyph_metrics_t gm = m_layout.boundingBox(0, length);
        return QRect(qRound(gm.x), qRound(gm.y), qRound(gm.width), qRound(gm.height));
    }

private:
    int Length() const { return static_cast<int>(m_layout.layoutData->string.size()); }

    QStackTextEngine m_layout;
};

}  // namespace

struct CPreparedText::Prepared {
    // How a text is drawn in a font: as its image, straight with the painter, or not at all.
    enum class Way { Image, Straight, None };
    struct Rendering {
        FontKey font;
        qreal pixelRatio;
        QRgb colour;
        QImage image;   // its ink alone
        QPoint offset;  // of the image from the text's top-left, in logical pixels
        QPoint inkAt;   // of the image in the text's rendering, in device pixels
        Way way;
    };
    const Rendering& RenderingFor(const QPainter& painter, const QFont& font,
                                  const PaintGeometry& geometry, const QColor& colour);

    QString m_text;
    std::vector<Rendering> m_renderings;
};

CPreparedText::CPreparedText() : m_prepared(std::make_unique<Prepared>()) {}
CPreparedText::CPreparedText(const char* text)
    : m_prepared(std::make_unique<Prepared>(Prepared{QString::fromUtf8(text ? text : ""), {}})) {}
CPreparedText::CPreparedText(CPreparedText&&) noexcept = default;
CPreparedText& CPreparedText::operator=(CPreparedText&&) noexcept = default;
CPreparedText::~CPreparedText() = default;

const CPreparedText::Prepared::Rendering& CPreparedText::Prepared::RenderingFor(
    const QPainter& painter, const QFont& font, const PaintGeometry& geometry,
    const QColor& colour) {
    // Point sizes turn into pixels at the window's resolution, which the image must share.
    const int dpiX = geometry.dpiX;
    const int dpiY = geometry.dpiY;
    const qreal pixelRatio = geometry.ratio;
    const FontKey key{font.family(),
                      font.pointSizeF(),
                      font.pixelSize(),
                      font.weight(),
                      font.stretch(),
                      font.italic(),
                      font.styleStrategy(),
                      font.hintingPreference(),
                      dpiX,
                      dpiY};
    for (const Rendering& r : m_renderings)
        if (r.colour == colour.rgb() && r.pixelRatio == pixelRatio && r.font == key) return r;
    // A colour or font not seen before: a handful at most in a run, so the cache stays small.
    if (m_renderings.size() >= 8) m_renderings.clear();

    // The ink may reach a little past the advance and the line (overhangs, antialiasing).
    QPaintDevice* device = painter.device();
    const QFontMetrics metrics(font, device);
    // One layout for both measures, in the font as the metrics resolve it for the device. (A
    // text with Qt's string separator in it is measured up to it by QFontMetrics.)
    const bool whole = !m_text.contains(QChar(0x9c));
    const MeasuredText measured(m_text, QFont(font, device));
    const int advance = whole ? measured.Advance() : metrics.horizontalAdvance(m_text);
    const QRect ink = (whole ? measured.Bounds() : metrics.boundingRect(m_text)) |
                      QRect(0, -metrics.ascent(), advance, metrics.height());
    const QRect box = ink.adjusted(-2, -2, 2, 2).translated(0, metrics.ascent());

    // Where no font on the machine has the letters, Qt stands in a face without glyphs whose
    // metrics are placeholders (a bounding box a hundred thousand pixels away): its image would
    // be tens of gigabytes of nothing. Such a text is left undrawn.
    const qreal em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY / 72.0;
    if (const QString why = Unusable(metrics, m_text, ink, advance, em); !why.isEmpty()) {
        WarnOnceOfUnusableFont(font, why);
        m_renderings.push_back({key, pixelRatio, colour.rgb(), {}, {}, {}, Way::None});
        return m_renderings.back();
    }
    // The image is never larger than the surface it goes on: a text that is, is drawn straight.
    const QSize surface = painter.window().size();
    if (box.width() > surface.width() || box.height() > surface.height()) {
        m_renderings.push_back({key, pixelRatio, colour.rgb(), {}, {}, {}, Way::Straight});
        return m_renderings.back();
    }

    QImage image((QSizeF(box.size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    constexpr double kInchesPerMetre = 1 / 0.0254;
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX * kInchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY * kInchesPerMetre)));
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // Qt's painter takes no pixel ratio below 1 from its device: a window drawn smaller
        // than its layout gives its own.
        if (pixelRatio < 1) p.scale(pixelRatio, pixelRatio);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QPointF(-box.left(), metrics.ascent() - box.top()), m_text);
    }
    // Only the ink is kept; at the device's resolution, so it is copied one image pixel to one
    // device pixel.
    const QRect used = InkOf(image);
    QImage letters = used.isNull() ? QImage() : image.copy(used);
    letters.setDevicePixelRatio(1);
    m_renderings.push_back({key, pixelRatio, colour.rgb(), std::move(letters), box.topLeft(),
                            used.topLeft(), Way::Image});
    return m_renderings.back();
}

void CPreparedText::Draw(CDC& dc, int x, int y) const {
    if (!m_prepared) return;  // moved from
    QPainter& painter = *dc.m_painter;
    const QFont& font = dc.Font();
    const QColor colour(GetRValue(dc.m_textColor), GetGValue(dc.m_textColor),
                        GetBValue(dc.m_textColor));
    const PaintGeometry& geometry = dc.Geometry();
    const Prepared::Rendering& r = m_prepared->RenderingFor(painter, font, geometry, colour);
    const QPoint at = QPoint(x, y) + r.offset;
    switch (r.way) {
        case Prepared::Way::Image: {
            if (r.image.isNull()) break;
            // From the device pixel the rendering's corner falls on.
            const QPoint corner = geometry.whole ? painter.deviceTransform().map(at)
                                                 : DevicePixelAt(painter, at);
            const QRect pixels(corner + r.inkAt, r.image.size());
            // The ink's logical rectangle, a pixel wider each way for the rounding of a ratio.
            const QRect logical =
                geometry.ratio == 1
                    ? QRect(at + r.inkAt, r.image.size())
                    : QRectF(QPointF(at) + QPointF(r.inkAt) / geometry.ratio,
                             QSizeF(r.image.size()) / geometry.ratio)
                          .toAlignedRect()
                          .adjusted(-1, -1, 1, 1);
            if (!dc.MayShow(logical)) break;
            if (geometry.ratio == 1 && geometry.whole)
                painter.drawImage(at + r.inkAt, r.image);
            else
                DrawOnDevicePixels(painter, pixels, r.image, r.image.rect());
            break;
        }
        case Prepared::Way::Straight:
            painter.save();
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QPointF(x, y + painter.fontMetrics().ascent()), m_prepared->m_text);
            painter.restore();
            break;
        case Prepared::Way::None:
            break;
    }
}
