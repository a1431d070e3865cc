// The drawing calls of the dialog layer on QPainter and QPixmap: bitmaps, brushes, device
// contexts.
#include "platform/gdi.h"

#include <QColor>
#include <QCoreApplication>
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
#include <optional>
#include <vector>

#include "platform/desktop/zoom.h"
#include "platform/drawing/device_pixels.h"
#include "platform/drawing/icon_sizes.h"
#include "platform/drawing/picture.h"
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

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return kLargeIconSize;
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

CDC::CDC() = default;

namespace {

// The default font as made once for the application: every paint's DC copies it (a share, not
// a new font to resolve). It goes with the application, so no font outlives Qt.
QFont SharedDCFont() {
    static std::optional<QFont> font;
    static const QCoreApplication* madeFor = nullptr;
    if (qApp == nullptr) return DefaultDCFont();
    if (madeFor != qApp) {
        madeFor = qApp;
        font = DefaultDCFont();
        qAddPostRoutine([] {
            font.reset();
            madeFor = nullptr;
        });
    }
    return *font;
}

}  // namespace

const QFont& CDC::Font() {
    // Made when text is first drawn: most DCs (the surfaces, a paint of no words) never write.
    if (!m_font) m_font = std::make_unique<QFont>(SharedDCFont());
    return *m_font;
}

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
    m_geometryCurrent = false;
}

const PaintGeometry& CDC::Geometry() {
    if (!m_geometryCurrent) {
        // Point sizes turn into pixels at the window's resolution; reading it asks the screen.
        const QPaintDevice* device = m_painter->device();
        m_geometry = {PaintedPixelRatio(*m_painter), OnWholeDevicePixels(*m_painter),
                      device ? device->logicalDpiX() : 96, device ? device->logicalDpiY() : 96};
        m_geometryCurrent = true;
    }
    return m_geometry;
}

bool CDC::MayShow(const QRect& r) const {
    if (m_visible == nullptr) return true;
    // A paint of part of the window is clipped to the device pixels its parts round out to,
    // which at a fractional ratio reach into the logical pixel beyond; one to spare covers them,
    // so a draw skipped here is one that could not have changed a pixel.
    const QRect near = r.adjusted(-1, -1, 1, 1);
    for (const CRect& v : *m_visible)
        if (near.left() < v.right && v.left <= near.right() && near.top() < v.bottom &&
            v.top <= near.bottom())
            return true;
    return false;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, UINT rop) {
    if (m_painter == nullptr || source == nullptr || rop != SRCCOPY) return FALSE;
    if (source->m_picture == nullptr || width <= 0 || height <= 0) return FALSE;
    const ScaledPicture& scaled = *source->m_picture;
    const QPixmap& picture = scaled.Bitmap();

    const std::int64_t dx = x, dy = y, w = width, h = height;
    const QRect target = Reachable(dx, dy, dx + w, dy + h);
    if (target.isEmpty() || !MayShow(target)) return TRUE;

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
    // pixels map one to one onto the device's: copied in device pixels, one art pixel to one
    // device pixel from the copy's corner, it is a plain copy of rows at every ratio (copied
    // through the painter's scale, it would be resampled, at the price of a magnification).
    const PaintGeometry& geometry = Geometry();
    if (const QPixmap* art = geometry.ratio == 1 ? nullptr : scaled.Find(geometry.ratio)) {
        const qreal kx = art->width() / qreal(picture.width());
        const qreal ky = art->height() / qreal(picture.height());
        const QRectF source(from.x() * kx, from.y() * ky, from.width() * kx, from.height() * ky);
        const QRect pixels(QPoint(static_cast<int>(std::lround(source.left())),
                                  static_cast<int>(std::lround(source.top()))),
                           QPoint(static_cast<int>(std::lround(source.right())) - 1,
                                  static_cast<int>(std::lround(source.bottom())) - 1));
        DrawOnDevicePixels(*m_painter,
                           QRect(DevicePixelAt(*m_painter, to.topLeft()), pixels.size()), *art,
                           pixels);
        return TRUE;
    }
    if (geometry.whole) {
        m_painter->drawPixmap(to.topLeft(), picture, from);
    } else {
        // The bitmap magnified onto the device pixels the copy's rectangle rounds to.
        const QRect pixels(
            DevicePixelAt(*m_painter, to.topLeft()),
            DevicePixelAt(*m_painter, to.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
        DrawOnDevicePixels(*m_painter, pixels, picture, from);
    }
    return TRUE;
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    if (m_painter == nullptr) return;
    const std::int64_t left = x, top = y;
    const QRect r = Reachable(left, top, left + width, top + height);
    if (!r.isEmpty() && MayShow(r)) m_painter->fillRect(r, ToQColor(color));
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void CDC::FrameRect(const CRect& rect, CBrush* brush) {
    if (m_painter == nullptr || brush == nullptr || brush->IsNull()) return;
    const std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (r <= l || b <= t) return;
    if (const QRect whole = Reachable(l, t, r, b); whole.isEmpty() || !MayShow(whole)) return;
    const QColor& c = brush->GetColor();
    // The border lies inside the rectangle: top and bottom rows span the whole width, the side
    // columns fill in between.
    const QRect lines[] = {
        Reachable(l, t, r, t + 1),
        Reachable(l, b - 1, r, b),
        Reachable(l, t + 1, l + 1, b - 1),
        Reachable(r - 1, t + 1, r, b - 1),
    };
    // In a window drawn smaller than its layout a line one pixel wide covers less than a device
    // pixel, and would light none where it falls between two: it takes the device pixels it
    // touches, one at least.
    const bool thinner = PaintedPixelRatio(*m_painter) < 1;
    const QTransform world = m_painter->worldTransform();
    if (thinner) m_painter->setWorldTransform(QTransform());
    for (const QRect& line : lines) {
        if (line.isEmpty()) continue;
        if (!thinner) {
            m_painter->fillRect(line, c);
            continue;
        }
        const QRectF d = world.mapRect(QRectF(line));
        const int x0 = static_cast<int>(std::floor(d.left() + 1e-6));
        const int y0 = static_cast<int>(std::floor(d.top() + 1e-6));
        const int x1 = std::max(x0 + 1, static_cast<int>(std::lround(d.right())));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::lround(d.bottom())));
        m_painter->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), c);
    }
    if (thinner) m_painter->setWorldTransform(world);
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
    m_painter->setFont(Font());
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
    text.Draw(*this, x, y);
    return TRUE;
}

CSize CDC::GetTextExtent(const char* text) {
    const QFontMetrics metrics(Font());
    return {metrics.horizontalAdvance(QString::fromUtf8(text ? text : "")), metrics.height()};
}

BOOL CDC::RectVisible(const CRect& rect) const {
    if (m_visible == nullptr) return TRUE;
    for (const CRect& r : *m_visible)
        if (rect.left < r.right && r.left < rect.right && rect.top < r.bottom &&
            r.top < rect.bottom)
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
    // A window drawn smaller than its layout: the program paints in the layout's pixels.
    if (WindowZoom() != 1.0) m_own->scale(WindowZoom(), WindowZoom());
    AttachPainter(m_own.get());
    m_visible = &wnd->GetPaintRects();
}

CPaintDC::~CPaintDC() {
    DetachPainter();
    if (m_own) m_own->end();
}
