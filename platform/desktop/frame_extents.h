// The frame a window manager puts round a window on X, asked of it before the window is mapped.
// Private to the dialog layer.
#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>
#include <optional>

// A question to the window manager about the frame (title bar and borders) it will draw round an
// X window, asked by _NET_REQUEST_FRAME_EXTENTS: so the frame is known before the window is
// mapped, and the window can be placed once, with nothing jumping after. Asked when made, so that
// the manager answers while the window is being readied; the answer is read when it is needed.
class FrameExtentsRequest {
public:
    explicit FrameExtentsRequest(WId window);

    // The frame in device pixels: no margins where no window manager runs; nothing where Qt is
    // not on X, or the manager does not answer that request, or not within a quarter of a second
    // of the question.
    std::optional<QMargins> Answer() const;

private:
    enum class State { NotOnX, NoManager, Unsupported, Asked };
    State m_state = State::NotOnX;
    unsigned m_window = 0;
    unsigned m_extents = 0;  // the property's atom
    long long m_askedAt = 0;  // steady clock, in microseconds
};
