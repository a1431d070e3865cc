// The probe builds' hook: an application-wide event filter, installed as Qt's application object
// comes up, that finishes the board's first paint itself so that it can tell when it has ended.
#include "probe_hook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(bool play) : m_play(play) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done || event->type() != QEvent::Paint || watched != ProbeTarget())
            return QObject::eventFilter(watched, event);
        m_done = true;
        // The paint runs here, inside the paint the window system asked for, and is over when
        // event() returns; nothing else filters the board, so nothing is skipped.
        watched->event(event);
        if (!m_play) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0);
        }
        QTimer::singleShot(0, qApp, [] { ProbePlay(); });
        return true;
    }

private:
    bool m_play;
    bool m_done = false;
};

// Takes the update request that the window system sends a window for its next frame. It asked
// for nothing to be drawn, and the window would answer it with a frame of its own.
class FrameWatch : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest) return QObject::eventFilter(watched, event);
        seen = true;
        return true;
    }
};

void InstallProbe() {
    const char* mode = std::getenv("ORVANE_PROBE");
    if (!mode) return;
    const std::string_view m(mode);
    if (m != "first-paint" && m != "play") return;
    qApp->installEventFilter(new FirstPaintProbe(m == "play"));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

// Waits for the window's next frame: on Wayland Qt asks for it once the compositor has taken
// the last one, on X after a few milliseconds. A player's clicks never come faster, and a client
// that draws faster than the compositor takes its frames holds a shared-memory buffer for every
// frame in flight.
void WaitForNextFrame(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    if (!window) return;
    FrameWatch watch;
    window->installEventFilter(&watch);
    window->requestUpdate();
    while (!watch.seen) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window->removeEventFilter(&watch);
}
