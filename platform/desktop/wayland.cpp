// Wayland: whether this run is on it, and whether its compositor draws the windows' title bars.
#include "platform/desktop/wayland.h"

#include <wayland-client.h>

#include <QGuiApplication>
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
