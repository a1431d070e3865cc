// Wayland: whether this run is on it, whether its compositor draws the windows' title bars, and
// the program's end where Qt's teardown of the connection can hang.
#include "platform/desktop/wayland.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool OffersDecorations() {
    // Only Qt's xdg-shell asks for the compositor's decorations; the other shells draw their own.
    const QByteArray shell = qgetenv("QT_WAYLAND_SHELL_INTEGRATION");
    if (!shell.isEmpty() && shell != "xdg-shell") return false;
    // A connection handed over as a file descriptor serves one client only, and that is Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return false;
    // The same display as Qt's: WAYLAND_DISPLAY, or the default socket.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    bool offered = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

}  // namespace

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CompositorDrawsTitleBars() {
    static const bool draws = OnWayland() && OffersDecorations();
    return draws;
}

void EndBeforeWaylandTeardown(int code) {
    // Qt 6.4's Wayland client now and then deadlocks tearing down its connection (about one
    // exit in a hundred on a busy machine): its event thread waits in wl_display_read_events
    // for a read that the main thread prepared and will never finish, and the main thread waits
    // for that thread in the display's destructor. So on that Qt the program ends here and
    // leaves the connection to the system.
    if (OnWayland() && QLibraryInfo::version() < QVersionNumber(6, 5)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
}
