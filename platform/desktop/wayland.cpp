// Wayland: whether this run is on it, whether its compositor draws the windows' title bars, and
// the program's end where Qt's teardown of the connection can hang.
#include "platform/desktop/wayland.h"

#include <wayland-client-core.h>

#include <QGuiApplication>
#include <QLibrary>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

namespace {

// The few calls of the Wayland client library that the question below needs.
struct WaylandClient {
    wl_display* (*connect)(const char*);
    int (*roundtrip)(wl_display*);
    void (*disconnect)(wl_display*);
    wl_proxy* (*marshalFlags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...);
    int (*addListener)(wl_proxy*, void (**)(void), void*);
    void (*destroy)(wl_proxy*);
    uint32_t (*version)(wl_proxy*);
    const wl_interface* registryInterface;
};

template <typename T>
bool Find(const char* name, T& to) {
    to = reinterpret_cast<T>(WaylandClientSymbol(name));
    return to != nullptr;
}

bool Load(WaylandClient& wl) {
    return Find("wl_display_connect", wl.connect) && Find("wl_display_roundtrip", wl.roundtrip) &&
           Find("wl_display_disconnect", wl.disconnect) &&
           Find("wl_proxy_marshal_flags", wl.marshalFlags) &&
           Find("wl_proxy_add_listener", wl.addListener) && Find("wl_proxy_destroy", wl.destroy) &&
           Find("wl_proxy_get_version", wl.version) &&
           Find("wl_registry_interface", wl.registryInterface);
}

// The registry's global event: one interface the compositor offers.
void Global(void* data, wl_proxy*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
}
void GlobalRemove(void*, wl_proxy*, uint32_t) {}

bool OffersDecorations() {
    // Only Qt's xdg-shell asks for the compositor's decorations; the other shells draw their own.
    const QByteArray shell = qgetenv("QT_WAYLAND_SHELL_INTEGRATION");
    if (!shell.isEmpty() && shell != "xdg-shell") return false;
    // A connection handed over as a file descriptor serves one client only, and that is Qt.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return false;
    WaylandClient wl{};
    if (!Load(wl)) return false;
    // The same display as Qt's: WAYLAND_DISPLAY, or the default socket.
    wl_display* display = wl.connect(nullptr);
    if (!display) return false;
    bool offered = false;
    // The display's request 1 (get_registry) makes the registry, whose listener has the global
    // and global_remove events, in that order.
    constexpr uint32_t kGetRegistry = 1;
    auto* self = reinterpret_cast<wl_proxy*>(display);
    wl_proxy* registry =
        wl.marshalFlags(self, kGetRegistry, wl.registryInterface, wl.version(self), 0, nullptr);
    if (registry) {
        static void (*const listener[])(void) = {reinterpret_cast<void (*)(void)>(&Global),
                                                 reinterpret_cast<void (*)(void)>(&GlobalRemove)};
        wl.addListener(registry, const_cast<void (**)(void)>(listener), &offered);
        wl.roundtrip(display);
        wl.destroy(registry);
    }
    wl.disconnect(display);
    return offered;
}

}  // namespace

void* WaylandClientSymbol(const char* name) {
    // Kept loaded for the rest of the run, as a linked library would be.
    static QLibrary library(QStringLiteral("wayland-client"), 0);
    return reinterpret_cast<void*>(library.resolve(name));
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

std::future<bool>& AskedAhead() {
    static std::future<bool> asked;
    return asked;
}

}  // namespace

void AskCompositorAboutTitleBars() {
    if (!AskedAhead().valid()) AskedAhead() = std::async(std::launch::async, OffersDecorations);
}

bool CompositorDrawsTitleBars() {
    static const bool draws = [] {
        std::future<bool>& asked = AskedAhead();
        // Waited for even where Qt has settled on another platform, so that no thread outlives
        // the question.
        const bool offered = asked.valid() ? asked.get() : OnWayland() && OffersDecorations();
        return OnWayland() && offered;
    }();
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
