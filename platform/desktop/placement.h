// Where a dialog's window goes on its screen, and at what scale the first one is shown so that its
// whole frame fits. Private to the dialog layer.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class FrameExtentsRequest;
class QWidget;

// The top-left corner for a window's frame (title bar and borders included) in a work area, both
// in the screen's native pixels. A frame that fits the area moves only as far as it must to lie
// inside it, so that a window the desktop placed stays where it was put if it can. A frame too
// wide for the area ends at its right edge, where the main dialog keeps its lists, and one too
// tall starts at its top, so that its title bar stays within reach.
QPoint PlaceInWorkArea(const QRect& frame, const QRect& workArea);

// Asks the window manager for the frame it will draw round a window about to be shown, made but
// not yet mapped; null where Qt is not on X or the window is not made yet.
std::unique_ptr<FrameExtentsRequest> AskFrameOf(QWidget& window);
// Whether AskFrameOf asks anything here: on X, where the window manager answers in its own time.
bool FramesAreAskedFor();

// Moves a window about to be mapped so that its frame, as the window manager answered `frame`
// (reckoned where it did not), lies on its screen's work area by that rule. On Wayland the
// compositor places windows, and nothing moves.
void KeepOnScreen(QWidget& window, const FrameExtentsRequest* frame);

// The scale a window of `size` logical pixels with a frame of `frame` native pixels is shown at on
// an `area` of native pixels, where the screen's scale is `scale`: that scale where the window
// fits, with the pixels its place may be off by at that scale left free, else the largest scale
// at which it fits; never below `smallest` (a window that does not fit even there goes where
// PlaceInWorkArea puts it), and `smallest` where the screen's scale is below it.
qreal ScaleThatFits(QSize size, const QMargins& frame, QSize area, qreal scale, qreal smallest);

// The smallest scale the program is shown at; a window that does not fit even at that goes where
// PlaceInWorkArea puts it.
inline constexpr qreal kSmallestShownScale = 0.25;

// The program's first window, made but not yet shown: where it, at the screen's scale, is larger
// with its frame than the work area, the whole program is shown at the largest scale at which it
// fits (down to kSmallestShownScale), and at a screen's scale below 1 at that scale too. Layout
// and coordinates stay as they are in logical pixels. Down to 1 Qt scales, as with another
// QT_SCALE_FACTOR; Qt 6.4's painter draws nothing smaller than one device pixel per logical
// pixel, so below 1 Qt is set to 1 and the layer draws its windows smaller (WindowZoom): true
// then, and the window is to be made again at that zoom. On the X and Wayland platforms only:
// elsewhere (offscreen) there is no desktop's screen to fit.
bool FitScaleToScreen(QWidget& window);
