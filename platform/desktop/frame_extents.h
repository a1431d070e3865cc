// The frame a window manager puts round a window on X, asked of it before the window is mapped.
// Private to the dialog layer.
#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>
#include <optional>

// The window manager's frame round this X window (its title bar and borders), in device pixels,
// as the manager will draw it: asked by _NET_REQUEST_FRAME_EXTENTS, so known before the window is
// mapped and the window can be placed once, with nothing jumping after. No margins where no window
// manager runs; nothing where the manager does not answer that request, or not within a quarter of
// a second, or where Qt is not on X.
std::optional<QMargins> AskFrameExtents(WId window);
