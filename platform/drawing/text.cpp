// Prepared texts: the board's words, drawn from images made once per font, colour and pixel
// ratio, and left undrawn where no font on the machine can show them.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtGlobal>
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
QString Unusable(const QFontMetrics& metrics, const QString& text, const QRect& ink, qreal em) {
    const auto ucs4 = text.toUcs4();
    const bool lacksLetters = std::any_of(ucs4.begin(), ucs4.end(), [&](char32_t c) {
        return !QChar::isSpace(c) && !metrics.inFontUcs4(c);
    });
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    if (lacksLetters) return QStringLiteral("has no glyphs for ") + quoted;
    const int line = metrics.height();
    const int advance = metrics.horizontalAdvance(text);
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

}  // namespace

struct CPreparedText::Prepared {
    // How a text is drawn in a font: as its image, straight with the painter, or not at all.
    enum class Way { Image, Straight, None };
    struct Rendering {
        FontKey font;
        qreal pixelRatio;
        QRgb colour;
        QImage image;
        QPoint offset;  // of the image from the text's top-left, in logical pixels
        Way way;
    };
    const Rendering& RenderingFor(const QPainter& painter, const QFont& font, qreal pixelRatio,
                                  const QColor& colour);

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
    const QPainter& painter, const QFont& font, qreal pixelRatio, const QColor& colour) {
    // Point sizes turn into pixels at the window's resolution, which the image must share.
    QPaintDevice* device = painter.device();
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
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
    const QFontMetrics metrics(font, device);
    const QRect ink =
        metrics.boundingRect(m_text) |
        QRect(0, -metrics.ascent(), metrics.horizontalAdvance(m_text), metrics.height());
    const QRect box = ink.adjusted(-2, -2, 2, 2).translated(0, metrics.ascent());

    // Where no font on the machine has the letters, Qt stands in a face without glyphs whose
    // metrics are placeholders (a bounding box a hundred thousand pixels away): its image would
    // be tens of gigabytes of nothing. Such a text is left undrawn.
    const qreal em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpiY / 72.0;
    if (const QString why = Unusable(metrics, m_text, ink, em); !why.isEmpty()) {
        WarnOnceOfUnusableFont(font, why);
        m_renderings.push_back({key, pixelRatio, colour.rgb(), QImage(), {}, Way::None});
        return m_renderings.back();
    }
    // The image is never larger than the surface it goes on: a text that is, is drawn straight.
    const QSize surface = painter.window().size();
    if (box.width() > surface.width() || box.height() > surface.height()) {
        m_renderings.push_back({key, pixelRatio, colour.rgb(), QImage(), {}, Way::Straight});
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
    m_renderings.push_back(
        {key, pixelRatio, colour.rgb(), std::move(image), box.topLeft(), Way::Image});
    return m_renderings.back();
}

void CPreparedText::Draw(QPainter& painter, int x, int y, const QFont& font,
                         const QColor& colour) const {
    const qreal pixelRatio = PaintedPixelRatio(painter);
    if (!m_prepared) return;  // moved from
    const Prepared::Rendering& r = m_prepared->RenderingFor(painter, font, pixelRatio, colour);
    switch (r.way) {
        case Prepared::Way::Image: {
            const QPoint at = QPoint(x, y) + r.offset;
            if (OnWholeDevicePixels(painter)) {
                painter.drawImage(at, r.image);
            } else {
                // The text was drawn at the device's resolution: one image pixel to one device
                // pixel.
                DrawOnDevicePixels(painter, QRect(DevicePixelAt(painter, at), r.image.size()),
                                   r.image, r.image.rect());
            }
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
