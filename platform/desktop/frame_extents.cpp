// The window manager's frame round an X window, asked of it before the window is mapped.
#include "platform/desktop/frame_extents.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    return c != nullptr && !xcb_connection_has_error(c) ? c : nullptr;
}

long long Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

enum Atom { kCheck, kSupported, kRequest, kExtents, kAtoms };

// The atoms, asked for together: one round trip to the server.
std::array<xcb_atom_t, kAtoms> Atoms(xcb_connection_t* c) {
    static const char* const names[kAtoms] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                              "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    std::array<xcb_intern_atom_cookie_t, kAtoms> cookies{};
    for (int i = 0; i < kAtoms; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, kAtoms> atoms{};
    for (int i = 0; i < kAtoms; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    return atoms;
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                      xcb_atom_t type, uint32_t count) {
    return xcb_get_property(c, 0, window, name, type, 0, count);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
}

bool HasValues(const xcb_get_property_reply_t* reply, int count) {
    return reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 * count;
}

uint32_t FirstValue(const xcb_get_property_reply_t* reply) {
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply));
}

bool Lists(const xcb_get_property_reply_t* supported, xcb_atom_t what) {
    if (!supported || supported->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported));
    const int n = xcb_get_property_value_length(supported) / 4;
    return std::find(atoms, atoms + n, what) != atoms + n;
}

}  // namespace

FrameExtentsRequest::FrameExtentsRequest(WId id) : m_window(static_cast<unsigned>(id)) {
    xcb_connection_t* c = QtConnection();
    if (c == nullptr) return;
    const auto atoms = Atoms(c);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // A window manager names its check window on the root, and that window names itself, so a
    // manager that has gone leaves no claim that counts.
    const auto check = AskProperty(c, root, atoms[kCheck], XCB_ATOM_WINDOW, 1);
    const auto supported = AskProperty(c, root, atoms[kSupported], XCB_ATOM_ATOM, 1024);
    const auto onRoot = Property(c, check);
    const auto list = Property(c, supported);
    m_state = State::NoManager;
    if (!HasValues(onRoot.get(), 1)) return;
    const xcb_window_t manager = FirstValue(onRoot.get());
    const auto onManager =
        Property(c, AskProperty(c, manager, atoms[kCheck], XCB_ATOM_WINDOW, 1));
    if (!HasValues(onManager.get(), 1) || FirstValue(onManager.get()) != manager) return;
    m_state = State::Unsupported;
    if (atoms[kRequest] == XCB_ATOM_NONE || atoms[kExtents] == XCB_ATOM_NONE ||
        !Lists(list.get(), atoms[kRequest]))
        return;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_window;
    message.type = atoms[kRequest];
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    m_extents = atoms[kExtents];
    m_askedAt = Now();
    m_state = State::Asked;
}

std::optional<QMargins> FrameExtentsRequest::Answer() const {
    if (m_state == State::NoManager) return QMargins();
    if (m_state != State::Asked) return std::nullopt;
    xcb_connection_t* c = QtConnection();
    if (c == nullptr) return std::nullopt;
    // The manager answers by setting the property; its change goes to Qt's event queue, not to
    // us, so the property is read until it is there. A manager at work answers within a
    // millisecond.
    for (;;) {
        const auto reply = Property(c, AskProperty(c, m_window, m_extents, XCB_ATOM_CARDINAL, 4));
        if (HasValues(reply.get(), 4)) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            // left, right, top, bottom; a side wider than any screen is no frame to reckon with
            const auto side = [v](int i) {
                return static_cast<int>(std::min<uint32_t>(v[i], 1u << 14));
            };
            return QMargins(side(0), side(2), side(1), side(3));
        }
        if (Now() - m_askedAt > 250'000) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}
