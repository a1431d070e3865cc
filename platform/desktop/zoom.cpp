// The layer's own scale for windows on a screen too small for them.
#include "platform/desktop/zoom.h"

#include <cmath>

namespace {

qreal g_zoom = 1.0;

// The 1e-9 absorbs floating-point error, so a product a hair off a whole number gains no extra
// pixel.
int Down(qreal v) {
    return static_cast<int>(std::floor(v + 1e-9));
}
int Up(qreal v) {
    return static_cast<int>(std::ceil(v - 1e-9));
}

QRect Edges(const QRect& r, qreal by) {
    // At 0.75, left 1 and width 2 span 0.75 to 2.25 and become 0 to 3.
    const int left = Down(r.left() * by);
    const int top = Down(r.top() * by);
    const int right = Up((r.right() + 1) * by);
    const int bottom = Up((r.bottom() + 1) * by);
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

qreal WindowZoom() {
    return g_zoom;
}

void SetWindowZoom(qreal zoom) {
    // Zero, negatives, NaN and values above 1 become exactly 1.0, so the divisions below never
    // meet zero.
    g_zoom = zoom > 0 && zoom < 1 ? zoom : 1.0;
}

int Zoomed(int length) {
    return g_zoom == 1.0 ? length : static_cast<int>(std::lround(length * g_zoom));
}

QRect Zoomed(const QRect& rect) {
    if (g_zoom == 1.0) return rect;
    const int left = Zoomed(rect.left());
    const int top = Zoomed(rect.top());
    // Sizes come from rounded far edges, so neighbours still meet: at 0.75, widths of 2 at 0 and 2
    // become 2 and 1.
    return QRect(left, top, Zoomed(rect.left() + rect.width()) - left,
                 Zoomed(rect.top() + rect.height()) - top);
}

QRect ZoomedOut(const QRect& rect) {
    // Rounding outward could give an empty rectangle an area, so it is returned unscaled.
    return g_zoom == 1.0 || rect.isEmpty() ? rect : Edges(rect, g_zoom);
}

QRect UnzoomedOut(const QRect& rect) {
    return g_zoom == 1.0 || rect.isEmpty() ? rect : Edges(rect, 1 / g_zoom);
}

QPointF Unzoomed(const QPointF& point) {
    return g_zoom == 1.0 ? point : point / g_zoom;
}
