// Where a dialog's window goes on its screen, and the scale the program is shown at where the
// window would not fit.
#include "platform/desktop/placement.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qplatformscreen.h>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/desktop/frame_extents.h"
#include "platform/desktop/wayland.h"
#include "platform/desktop/zoom.h"

namespace {

// What Qt reckons a title bar and borders take where the desktop cannot say (logical pixels).
constexpr QMargins kGuessedFrame(5, 35, 5, 5);
// A Wayland compositor tells its clients nothing of its panels, which take the screen's top (GNOME,
// weston: 32 lines) or bottom (KDE: 44) and where it places no window: a window fitted to a
// screen there leaves them that much (native pixels).
constexpr int kCompositorPanels = 48;
// More than any desktop's frame takes (native pixels): a window that fits with it fits, and its
// real frame need not be asked for before the scale is settled.
constexpr QMargins kLargestFrame(16, 64, 16, 16);
// A compositor's own title bar and borders, which it does not tell its clients before it draws
// them (its pixels, native to Qt): sway's are 27 and 1 at its default font.
constexpr QMargins kCompositorFrame(2, 32, 2, 2);

// Qt's scale factor for a screen: native pixels per logical pixel (the device pixel ratio without
// the compositor's own output scale on Wayland).
qreal QtScale(const QScreen& screen) {
    return QHighDpiScaling::factor(&screen);
}

struct NativeScreen {
    QPoint logicalOrigin;
    QPoint nativeOrigin;
    qreal scale;
    QRect workArea;  // native

    // Qt's own mapping of a logical position to a native one, per axis.
    qreal ToNative(int logical, int axis) const {
        const int from = axis == 0 ? logicalOrigin.x() : logicalOrigin.y();
        const int to = axis == 0 ? nativeOrigin.x() : nativeOrigin.y();
        return (logical - from) * scale + to;
    }
    // The logical position whose native one is the nearest at or beyond `native` in the
    // direction the window moved (`up`: at or above it).
    int FromNative(int native, int axis, bool up) const {
        const int from = axis == 0 ? logicalOrigin.x() : logicalOrigin.y();
        const int to = axis == 0 ? nativeOrigin.x() : nativeOrigin.y();
        const qreal exact = (native - to) / scale + from;
        return static_cast<int>(up ? std::ceil(exact - 1e-9) : std::floor(exact + 1e-9));
    }
};

std::optional<NativeScreen> NativeOf(const QScreen* screen) {
    if (screen == nullptr || screen->handle() == nullptr) return std::nullopt;
    const qreal scale = QtScale(*screen);
    if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
    return NativeScreen{screen->geometry().topLeft(), screen->handle()->geometry().topLeft(), scale,
                        screen->handle()->availableGeometry()};
}

QMargins Scaled(const QMargins& m, qreal by) {
    const auto s = [by](int v) { return static_cast<int>(std::ceil(v * by)); };
    return QMargins(s(m.left()), s(m.top()), s(m.right()), s(m.bottom()));
}

// The frame the desktop will put round a window of these flags and this logical size, in native
// pixels, asked before any window of the program is shown: a window of the same kind and size,
// shown to the window manager's question but never mapped.
QMargins FrameForNewWindow(Qt::WindowFlags flags, QSize size, qreal scale) {
    // The layer's own title bar is part of the window.
    if (flags & Qt::FramelessWindowHint) return {};
    if (OnWayland()) return kCompositorFrame;
    // A window remade smaller has the frame its first making was told of.
    static std::optional<QMargins> told;
    if (told) return *told;
    QWindow probe;
    probe.setFlags(flags);
    probe.setMinimumSize(size);
    probe.setMaximumSize(size);
    probe.resize(size);
    probe.create();
    const std::optional<QMargins> asked = FrameExtentsRequest(probe.winId()).Answer();
    probe.destroy();
    told = asked.value_or(Scaled(kGuessedFrame, scale));
    return *told;
}

}  // namespace

QPoint PlaceInWorkArea(const QRect& frame, const QRect& workArea) {
    QPoint at = frame.topLeft();
    if (frame.width() > workArea.width()) {
        at.setX(workArea.right() + 1 - frame.width());
    } else {
        at.setX(std::clamp(at.x(), workArea.left(), workArea.right() + 1 - frame.width()));
    }
    if (frame.height() > workArea.height()) {
        at.setY(workArea.top());
    } else {
        at.setY(std::clamp(at.y(), workArea.top(), workArea.bottom() + 1 - frame.height()));
    }
    return at;
}

bool FramesAreAskedFor() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

std::unique_ptr<FrameExtentsRequest> AskFrameOf(QWidget& window) {
    if (!FramesAreAskedFor() || !window.internalWinId()) return nullptr;
    return std::make_unique<FrameExtentsRequest>(window.internalWinId());
}

void KeepOnScreen(QWidget& window, const FrameExtentsRequest* request) {
    if (OnWayland()) return;
    const std::optional<NativeScreen> screen = NativeOf(window.screen());
    if (!screen || screen->workArea.isEmpty()) return;
    const qreal scale = screen->scale;
    const QRect client = window.geometry();
    const std::optional<QMargins> asked = request ? request->Answer() : std::nullopt;
    const QMargins frame = asked.value_or(Scaled(kGuessedFrame, scale));
    // In native pixels, as the window manager places the frame: Qt maps the window's logical
    // corner to the native one, and its size to the native size.
    const QPoint nativeAt(static_cast<int>(std::lround(screen->ToNative(client.x(), 0))),
                          static_cast<int>(std::lround(screen->ToNative(client.y(), 1))));
    const QSize nativeSize(static_cast<int>(std::lround(client.width() * scale)),
                           static_cast<int>(std::lround(client.height() * scale)));
    const QRect nativeFrame = QRect(nativeAt, nativeSize).marginsAdded(frame);
    const QPoint to = PlaceInWorkArea(nativeFrame, screen->workArea);
    if (to == nativeFrame.topLeft()) return;
    // The window itself goes where it lies inside that frame, on the logical pixel whose native
    // place keeps the frame inside: a fractional scale reaches only some native pixels.
    const QPoint delta = to - nativeFrame.topLeft();
    const QPoint target = nativeAt + delta;
    const int x = delta.x() == 0 ? client.x() : screen->FromNative(target.x(), 0, delta.x() > 0);
    const int y = delta.y() == 0 ? client.y() : screen->FromNative(target.y(), 1, delta.y() > 0);
    window.setGeometry(QRect(QPoint(x, y), client.size()));
}

qreal ScaleThatFits(QSize size, const QMargins& frame, QSize area, qreal scale, qreal smallest) {
    if (size.isEmpty()) return std::max(scale, smallest);
    const auto fitting = [&](int slack) {
        const qreal across =
            qreal(area.width() - frame.left() - frame.right() - slack) / size.width();
        const qreal down =
            qreal(area.height() - frame.top() - frame.bottom() - slack) / size.height();
        return std::min(across, down);
    };
    // A window placed in logical pixels lands on a native pixel up to one scale's width from
    // where it was meant to, and its size rounds by half a pixel: that much stays free.
    const auto fits = [&](qreal s) {
        const int slack = 1 + static_cast<int>(std::ceil(s));
        return std::lround(size.width() * s) + frame.left() + frame.right() + slack <=
                   area.width() &&
               std::lround(size.height() * s) + frame.top() + frame.bottom() + slack <=
                   area.height();
    };
    if (fits(scale)) return std::max(scale, smallest);
    qreal s = fitting(2);
    s = fitting(1 + static_cast<int>(std::ceil(std::max(s, 0.0))));
    // Kept to a thousandth, below the exact figure, so that rounding never tips it over.
    s = std::floor(s * 1000) / 1000;
    return std::clamp(s, smallest, std::max(scale, smallest));
}

bool FitScaleToScreen(QWidget& window) {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !OnWayland()) return false;
    // Qt takes a new scale only while no window exists.
    if (!QGuiApplication::allWindows().isEmpty()) return false;
    // The window made again at a zoom: its fonts and the bars they size round to whole pixels,
    // and its style's margins do not shrink, so it may come out a little larger than reckoned.
    // It is made smaller again until it fits, a few times at most.
    static int remakes = 0;
    if (WindowZoom() != 1.0 && ++remakes > 3) return false;
    QScreen* screen = window.screen();
    const std::optional<NativeScreen> native = NativeOf(screen);
    if (!native || native->workArea.isEmpty()) return false;
    if (QLayout* layout = window.layout()) layout->activate();
    const QSize size = window.size().expandedTo(window.minimumSize());
    const qreal scale = native->scale;
    const QSize area = native->workArea.size() - QSize(0, OnWayland() ? kCompositorPanels : 0);
    if (WindowZoom() != 1.0) {
        // Qt is at 1 by now; the frame is the one asked for before.
        const qreal more = ScaleThatFits(size, FrameForNewWindow(window.windowFlags(), size, 1),
                                         area, 1, kSmallestShownScale / WindowZoom());
        if (more >= 1) return false;
        SetWindowZoom(WindowZoom() * more);
        return true;
    }
    const auto shown = [&](const QMargins& frame) {
        return ScaleThatFits(size, frame, area, scale, kSmallestShownScale);
    };
    if (scale >= 1 && shown(kLargestFrame) == scale) return false;
    const qreal fitted = shown(FrameForNewWindow(window.windowFlags(), size, scale));
    if (fitted == scale && scale >= 1) return false;
    // The global factor is what QT_SCALE_FACTOR sets; the screen's own share stays.
    const qreal global = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
    QHighDpiScaling::setGlobalFactor(global * std::max<qreal>(fitted, 1) / scale);
    if (fitted >= 1) return false;
    SetWindowZoom(fitted);
    return true;
}
