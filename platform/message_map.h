// Message maps: a static table per class that routes messages to member handlers, with the base
// class's table as the next place to look.
//
// Implemented: CCmdTarget (the owner of a map, and the lookup along the chain of bases), entries
// for paint, left click, a keyboard area's keys and focus, system command, drag-icon query, a
// notification of a control id, and a command id; handlers of the signatures the game uses. Not
// implemented: ranges of ids, update handlers, registered messages, anything else.
//
// A class with a map declares
//     static const MessageMap* GetThisMessageMap();
//     const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
// and defines GetThisMessageMap() with a static table of entries built by the Map* functions
// below and the base class's GetThisMessageMap as the next map.
#pragma once

#include <cstddef>
#include <span>

#include "platform/messages.h"
#include "platform/types.h"

class CCmdTarget;

struct MessageEntry {
    UINT message;  // WM_*
    UINT code;     // WM_COMMAND only: the notification code (0 for a menu command)
    UINT id;       // WM_COMMAND only: the control or command id
    LRESULT (*call)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* (*base)();  // nullptr at the root
    std::span<const MessageEntry> entries;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // The first entry for the message along the chain of maps, most derived first; nullptr when
    // no class handles it.
    const MessageEntry* FindMessageEntry(UINT message, WPARAM wParam) const;
    // Runs the handler of a command (WM_COMMAND's wParam) if this object has one.
    BOOL OnCmdMsg(WPARAM wParam, LPARAM lParam);
};

namespace message_map_detail {

template <class F>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::type;

template <auto F>
LRESULT CallPlain(CCmdTarget& t, WPARAM, LPARAM) {
    (static_cast<ClassOf<F>&>(t).*F)();
    return 0;
}
template <auto F>
LRESULT CallClick(CCmdTarget& t, WPARAM w, LPARAM l) {
    const CPoint p = PointFromParam(l);
    (static_cast<ClassOf<F>&>(t).*F)(static_cast<UINT>(w), p);
    return 0;
}
template <auto F>
LRESULT CallSysCommand(CCmdTarget& t, WPARAM w, LPARAM l) {
    (static_cast<ClassOf<F>&>(t).*F)(static_cast<UINT>(w), l);
    return 0;
}
template <auto F>
LRESULT CallKey(CCmdTarget& t, WPARAM w, LPARAM l) {
    return (static_cast<ClassOf<F>&>(t).*F)(static_cast<UINT>(w), static_cast<UINT>(l)) ? 1 : 0;
}
template <auto F>
LRESULT CallIconQuery(CCmdTarget& t, WPARAM, LPARAM) {
    return reinterpret_cast<LRESULT>((static_cast<ClassOf<F>&>(t).*F)());
}

}  // namespace message_map_detail

// void OnPaint()
template <auto F>
constexpr MessageEntry MapPaint() {
    return {WM_PAINT, 0, 0, &message_map_detail::CallPlain<F>};
}
// void OnLButtonDown(UINT flags, CPoint point)
template <auto F>
constexpr MessageEntry MapLButtonDown() {
    return {WM_LBUTTONDOWN, 0, 0, &message_map_detail::CallClick<F>};
}
// BOOL OnKeyDown(UINT key, UINT flags): a keyboard area's key; TRUE when taken.
template <auto F>
constexpr MessageEntry MapKeyDown() {
    return {WM_KEYDOWN, 0, 0, &message_map_detail::CallKey<F>};
}
// void OnSetFocus() and void OnKillFocus(): a keyboard area gains or loses the focus.
template <auto F>
constexpr MessageEntry MapSetFocus() {
    return {WM_SETFOCUS, 0, 0, &message_map_detail::CallPlain<F>};
}
template <auto F>
constexpr MessageEntry MapKillFocus() {
    return {WM_KILLFOCUS, 0, 0, &message_map_detail::CallPlain<F>};
}
// void OnSysCommand(UINT id, LPARAM param)
template <auto F>
constexpr MessageEntry MapSysCommand() {
    return {WM_SYSCOMMAND, 0, 0, &message_map_detail::CallSysCommand<F>};
}
// HICON OnQueryDragIcon()
template <auto F>
constexpr MessageEntry MapQueryDragIcon() {
    return {WM_QUERYDRAGICON, 0, 0, &message_map_detail::CallIconQuery<F>};
}
// void OnSomething(): a control's notification, e.g. CBN_SELCHANGE of a list.
template <auto F>
constexpr MessageEntry MapNotify(UINT code, int controlId) {
    return {WM_COMMAND, code, static_cast<UINT>(controlId), &message_map_detail::CallPlain<F>};
}
// void OnSomething(): a menu command or a button's click.
template <auto F>
constexpr MessageEntry MapCommand(int commandId) {
    return {WM_COMMAND, 0, static_cast<UINT>(commandId), &message_map_detail::CallPlain<F>};
}
