// The drawing calls of the dialog layer on QPainter and QPixmap.
#include "platform/gdi.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/picture.h"
#include "platform/winapp.h"
#include "platform/wnd.h"

namespace {

int g_liveMemoryDCs = 0;

// No device is anywhere near this large; keeping every coordinate inside it means a rectangle
// reaching far off the board can neither overflow our arithmetic nor Qt's int rectangles, while
// the part of it on any real device is drawn exactly.
constexpr std::int64_t kFar = std::int64_t{1} << 24;

std::int64_t Clamp(std::int64_t v) {
    return std::clamp(v, -kFar, kFar);
}

// A half-open span [begin, end) of a rectangle along one axis.
struct Span {
    std::int64_t begin;
    std::int64_t end;
    bool Empty() const { return end <= begin; }
};

// The part of the rectangle a painter can reach, as a QRect; empty when nothing of it can show.
QRect Reachable(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    const Span x{Clamp(left), Clamp(right)};
    const Span y{Clamp(top), Clamp(bottom)};
    if (x.Empty() || y.Empty()) return {};
    return QRect(static_cast<int>(x.begin), static_cast<int>(y.begin),
                 static_cast<int>(x.end - x.begin), static_cast<int>(y.end - y.begin));
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Whether the painter puts whole logical pixels on whole device pixels: true at a whole scale on
// a window whose client area starts on a device pixel.
bool OnWholeDevicePixels(const QPainter& painter) {
    const QTransform t = painter.deviceTransform();
    const auto whole = [](qreal v) { return v == std::round(v); };
    return t.type() <= QTransform::TxScale && whole(t.m11()) && whole(t.m22()) && whole(t.dx()) &&
           whole(t.dy());
}

// At a fractional scale an edge of a copied picture can fall on the middle of a device pixel, and
// Qt's ways of copying a picture (one for a paint of the whole window, another for a paint
// clipped to a few rectangles) settle such a pixel differently: a partial repaint would leave a
// row or column that a full one does not. So there a picture is copied in device pixels onto a
// device rectangle worked out here, the same in every paint.
QPoint DevicePixelAt(const QPainter& painter, QPoint logical) {
    const QPointF p = painter.deviceTransform().map(QPointF(logical));
    return {static_cast<int>(std::floor(p.x() + 0.5)), static_cast<int>(std::floor(p.y() + 0.5))};
}

void DrawPicture(QPainter& painter, const QRectF& target, const QPixmap& picture,
                 const QRectF& source) {
    painter.drawPixmap(target, picture, source);
}

void DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture,
                 const QRectF& source) {
    painter.drawImage(target, picture, source);
}

// Copies `source` (in the picture's own pixels) onto `target`, in the painter's device pixels.
template <typename Picture>
void DrawOnDevicePixels(QPainter& painter, const QRect& target, const Picture& picture,
                        const QRect& source) {
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    DrawPicture(painter, QRectF(target), picture, QRectF(source));
    painter.setWorldTransform(world);
}

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        default:
            return 0;
    }
}

namespace {

const QPixmap& NoPixmap() {
    static const QPixmap none;
    return none;
}

}  // namespace

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() = default;

const QPixmap& CBitmap::GetPixmap() const noexcept {
    return m_picture ? m_picture->Bitmap() : NoPixmap();
}

BOOL CBitmap::LoadBitmap(UINT id) {
    m_picture = ScaledPicture::Load(id);
    return m_picture ? TRUE : FALSE;
}

BOOL CBitmap::DeleteObject() {
    if (!m_picture) return FALSE;
    m_picture.reset();
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_color = color;
    m_valid = true;
    return TRUE;
}

QColor CBrush::GetColor() const {
    return ToQColor(m_color);
}

BOOL CBrush::DeleteObject() {
    if (!m_valid) return FALSE;
    m_valid = false;
    return TRUE;
}

QFont DefaultDCFont() {
    // Words go straight onto the black board in signal colours, so they are drawn solid: no
    // antialiasing, which would leave no pixel at the full colour and make thin letters dim, and
    // full hinting, which snaps the stems to whole pixels and keeps the same advances at every
    // scale (Qt drops hinting by default once the window is scaled), so a name covers the same
    // stretch of board at scale 1 and 2. A bold face keeps solid letters legible at this size,
    // and DejaVu's hinting is made for this kind of rendering; at 10 pixels "Longsword" still
    // ends before the picture of "Tigershark" at the start.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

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
    const QRect room = QRect(0, -metrics.ascent(), advance, line).adjusted(-line, -line, line, line);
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
    qWarning("No usable font for the board's words and names: \"%s\" %s; the board is drawn "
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

CDC::CDC() : m_font(std::make_unique<QFont>(DefaultDCFont())) {}

CDC::~CDC() {
    DeleteDC();
}

int CDC::LiveMemoryDCs() noexcept {
    return g_liveMemoryDCs;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    DeleteDC();
    m_memory = true;
    ++g_liveMemoryDCs;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_memory) return FALSE;
    m_memory = false;
    --g_liveMemoryDCs;
    m_picture.reset();
    m_selected = nullptr;
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_memory || bitmap == nullptr) return nullptr;
    CBitmap* previous = m_selected;
    m_selected = bitmap;
    // A share of the picture: emptying the bitmap object afterwards leaves it with this DC.
    m_picture = bitmap->GetPicture();
    return previous;
}

const QPixmap& CDC::GetPixmap() const noexcept {
    return m_picture ? m_picture->Bitmap() : NoPixmap();
}

void CDC::AttachPainter(QPainter* painter) noexcept {
    m_painter = painter;
    m_textStateCurrent = false;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, UINT rop) {
    if (m_painter == nullptr || source == nullptr || rop != SRCCOPY) return FALSE;
    if (source->m_picture == nullptr || width <= 0 || height <= 0) return FALSE;
    const ScaledPicture& scaled = *source->m_picture;
    const QPixmap& picture = scaled.Bitmap();

    const std::int64_t dx = x, dy = y, w = width, h = height;
    const QRect target = Reachable(dx, dy, dx + w, dy + h);
    if (target.isEmpty()) return TRUE;

    // The part of the source rectangle that lies on the picture, and where it lands.
    const std::int64_t sx0 = std::max<std::int64_t>(xSrc, 0);
    const std::int64_t sy0 = std::max<std::int64_t>(ySrc, 0);
    const std::int64_t sx1 = std::min<std::int64_t>(std::int64_t{xSrc} + w, picture.width());
    const std::int64_t sy1 = std::min<std::int64_t>(std::int64_t{ySrc} + h, picture.height());
    const bool covered = sx0 == xSrc && sy0 == ySrc && sx1 == xSrc + w && sy1 == ySrc + h;
    // Beyond its picture a copy shows black, which is also what every picture's border is.
    if (!covered) m_painter->fillRect(target, Qt::black);
    if (sx1 <= sx0 || sy1 <= sy0) return TRUE;

    const QRect from(static_cast<int>(sx0), static_cast<int>(sy0), static_cast<int>(sx1 - sx0),
                     static_cast<int>(sy1 - sy0));
    const QRect to =
        Reachable(dx + (sx0 - xSrc), dy + (sy0 - ySrc), dx + (sx1 - xSrc), dy + (sy1 - ySrc));
    if (to.size() != from.size()) return TRUE;  // so far off every device that nothing shows
    if (m_painter->testRenderHint(QPainter::SmoothPixmapTransform))
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // On a denser screen the same rectangle of the picture comes from the art drawn for it, whose
    // pixels map one to one onto the device's.
    const bool whole = OnWholeDevicePixels(*m_painter);
    if (const QPixmap* art = scaled.Find(PaintedPixelRatio(*m_painter))) {
        const qreal kx = art->width() / qreal(picture.width());
        const qreal ky = art->height() / qreal(picture.height());
        const QRectF source(from.x() * kx, from.y() * ky, from.width() * kx, from.height() * ky);
        if (whole) {
            m_painter->drawPixmap(QRectF(to), *art, source);
        } else {
            // The art for this ratio, one art pixel to one device pixel from the copy's corner.
            const QRect pixels(QPoint(static_cast<int>(std::lround(source.left())),
                                      static_cast<int>(std::lround(source.top()))),
                               QPoint(static_cast<int>(std::lround(source.right())) - 1,
                                      static_cast<int>(std::lround(source.bottom())) - 1));
            DrawOnDevicePixels(*m_painter,
                               QRect(DevicePixelAt(*m_painter, to.topLeft()), pixels.size()), *art,
                               pixels);
        }
        return TRUE;
    }
    if (whole) {
        m_painter->drawPixmap(to.topLeft(), picture, from);
    } else {
        // The bitmap magnified onto the device pixels the copy's rectangle rounds to.
        const QRect pixels(DevicePixelAt(*m_painter, to.topLeft()),
                           DevicePixelAt(*m_painter, to.bottomRight() + QPoint(1, 1)) -
                               QPoint(1, 1));
        DrawOnDevicePixels(*m_painter, pixels, picture, from);
    }
    return TRUE;
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    if (m_painter == nullptr) return;
    const std::int64_t left = x, top = y;
    const QRect r = Reachable(left, top, left + width, top + height);
    if (!r.isEmpty()) m_painter->fillRect(r, ToQColor(color));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush) {
    if (m_painter == nullptr || brush == nullptr || brush->IsNull()) return;
    const std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r <= l || b <= t) return;
    const QColor& c = brush->GetColor();
    // The border lies inside the rectangle: top and bottom rows span the whole width, the side
    // columns fill in between.
    const QRect lines[] = {
        Reachable(l, t, r, t + 1),
        Reachable(l, b - 1, r, b),
        Reachable(l, t + 1, l + 1, b - 1),
        Reachable(r - 1, t + 1, r, b - 1),
    };
    for (const QRect& line : lines)
        if (!line.isEmpty()) m_painter->fillRect(line, c);
}

COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF previous = m_textColor;
    if (color != m_textColor) m_textStateCurrent = false;
    m_textColor = color;
    return previous;
}

void CDC::ApplyTextState() {
    if (m_textStateCurrent) return;
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->setFont(*m_font);
    m_textStateCurrent = true;
}

BOOL CDC::TextOut(int x, int y, const char* text) {
    if (m_painter == nullptr) return FALSE;
    if (x <= -kFar || x >= kFar || y <= -kFar || y >= kFar) return TRUE;
    ApplyTextState();
    m_painter->drawText(QPointF(x, y + m_painter->fontMetrics().ascent()),
                        QString::fromUtf8(text ? text : ""));
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CPreparedText& text) {
    if (m_painter == nullptr) return FALSE;
    if (x <= -kFar || x >= kFar || y <= -kFar || y >= kFar) return TRUE;
    text.Draw(*m_painter, x, y, *m_font, ToQColor(m_textColor));
    return TRUE;
}

BOOL CDC::RectVisible(const CRect& rect) const {
    if (m_visible == nullptr) return TRUE;
    for (const CRect& r : *m_visible)
        if (rect.left < r.right && r.left < rect.right && rect.top < r.bottom && r.top < rect.bottom)
            return TRUE;
    return FALSE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    if (m_painter == nullptr || icon == nullptr || icon->isNull()) return FALSE;
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    const QRect r = Reachable(x, y, std::int64_t{x} + cx, std::int64_t{y} + cy);
    if (r.size() == QSize(cx, cy)) icon->paint(m_painter, r);
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd) {
    QWidget* widget = wnd != nullptr ? wnd->GetQWidget() : nullptr;
    if (widget == nullptr || !wnd->IsInPaint()) return;
    m_own = std::make_unique<QPainter>(widget);
    if (!m_own->isActive()) {
        m_own.reset();
        return;
    }
    m_own->setRenderHint(QPainter::SmoothPixmapTransform, false);
    AttachPainter(m_own.get());
    m_visible = &wnd->GetPaintRects();
}

CPaintDC::~CPaintDC() {
    DetachPainter();
    if (m_own) m_own->end();
}
