// The window manager's frame round an X window, asked of it before the window is mapped.
#include "platform/desktop/frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A 32-bit property of a window, up to `count` values.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window,
                                         xcb_atom_t name, xcb_atom_t type, uint32_t count) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, type, 0, count), nullptr));
}

bool HasValues(const xcb_get_property_reply_t* reply, int count) {
    return reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 * count;
}

// Whether a window manager runs: it names its check window on the root, and that window names
// itself, so that a manager that has gone leaves no stale claim.
bool ManagerRuns(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check) {
    const auto onRoot = Property(c, root, check, XCB_ATOM_WINDOW, 1);
    if (!HasValues(onRoot.get(), 1)) return false;
    const xcb_window_t child = *static_cast<const xcb_window_t*>(xcb_get_property_value(onRoot.get()));
    const auto onChild = Property(c, child, check, XCB_ATOM_WINDOW, 1);
    return HasValues(onChild.get(), 1) &&
           *static_cast<const xcb_window_t*>(xcb_get_property_value(onChild.get())) == child;
}

bool Supports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t what) {
    const auto supported = Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024);
    if (!supported || supported->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int n = xcb_get_property_value_length(supported.get()) / 4;
    for (int i = 0; i < n; ++i)
        if (atoms[i] == what) return true;
    return false;
}

}  // namespace

std::optional<QMargins> AskFrameExtents(WId id) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (c == nullptr || xcb_connection_has_error(c)) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(id);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!ManagerRuns(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"))) return QMargins();
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !Supports(c, root, request))
        return std::nullopt;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The manager answers by setting the property; its change reaches Qt's event queue, not
    // ours, so the property is read until it is there. A manager at work answers within a
    // millisecond or two.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(250);
    for (;;) {
        const auto reply = Property(c, window, extents, XCB_ATOM_CARDINAL, 4);
        if (HasValues(reply.get(), 4)) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom; a frame wider than any screen is no frame to reckon with
            const auto side = [v](int i) { return static_cast<int>(std::min<uint32_t>(v[i], 1u << 14)); };
            return QMargins(side(0), side(2), side(1), side(3));
        }
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}
