// CWnd: a window of the dialog layer, wrapping one Qt widget, with its message dispatch.
//
// Implemented: SendMessage through the message map and the window's default processing,
// Default (the default processing of the message being handled), data exchange
// (DoDataExchange, UpdateData), EnableWindow, ShowWindow (SW_SHOWNORMAL, SW_HIDE), SetFocus and
// HasFocus, InvalidateRect (the background is always erased first), Get/SetWindowText,
// GetClientRect, IsIconic, MessageBox (MB_OK, MB_YESNO; a test seam answers without showing),
// GetSystemMenu, the accessible name and description that screen readers read (set, not read
// back), and the default handling of WM_SYSCOMMAND (Minimize, Close), WM_CLOSE, WM_SETICON,
// WM_QUERYDRAGICON, WM_ICONERASEBKGND and the messages of the control kind behind the window (a
// list control's combo-box messages); the text and the messages of each kind of control are that
// kind's own (platform/framework/control_kind.h).
// Not implemented: creating windows from classes, timers, scrolling, capture, posting messages,
// detaching a wrapper from its control (a bound wrapper lets go when it or its dialog goes).
#pragma once

#include <functional>
#include <vector>

#include "platform/cstring.h"
#include "platform/message_map.h"
#include "platform/messages.h"
#include "platform/types.h"

class QWidget;
class CDataExchange;
class CMenu;
class CWnd;
class ControlKind;

// A window that binds wrappers to its controls (a dialog): it hands each wrapper its control and
// takes it back, and a wrapper that goes first tells it so.
class CControlOwner {
public:
    virtual void Unbind(CWnd* wrapper) = 0;

protected:
    ~CControlOwner() = default;
    // Binds the wrapper to an existing widget of the given kind; the widget stays the owner's. A
    // wrapper handed out without an owner never tells anyone that it goes.
    static void Attach(CWnd& wrapper, QWidget* widget, CControlOwner* owner,
                       const ControlKind* kind);
    // The wrapper forgets its control and its owner; the next window binds it anew.
    static void Release(CWnd& wrapper);
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The Qt widget behind this window; nullptr before the window exists. A dialog's is its
    // client area, which a dialog calls by that name.
    QWidget* GetQWidget() const noexcept { return m_widget; }
    // True only while the window handles its paint event: only then can a CPaintDC draw on it.
    bool IsInPaint() const noexcept { return m_inPaint; }
    // The parts of the window being painted, while it handles its paint event.
    const std::vector<CRect>& GetPaintRects() const noexcept { return m_paintRects; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Default processing of the message this window is handling right now.
    LRESULT Default();

    // Writes the members to the controls (FALSE) or reads them back (TRUE); FALSE on failure.
    // Only a dialog exchanges data; any other window fails.
    virtual BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // Returns nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // Gives this window the keyboard focus; HasFocus tells whether it has it, or gets it back as
    // soon as its top-level window is active again (after a box or a menu).
    void SetFocus();
    bool HasFocus() const;
    // Whether this window's top-level window is the active one.
    bool IsWindowActive() const;
    // Returns nonzero when the window was visible before.
    BOOL ShowWindow(int command);
    // A null rectangle means the whole client area.
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    void GetClientRect(CRect* rect) const;
    BOOL IsIconic() const;

    // What screen readers say of this window: a short name, and a description that follows
    // what the window shows. Setting an unchanged text does nothing, so that readers announce
    // only real changes.
    void SetAccessibleName(const char* name);
    void SetAccessibleDescription(const char* description);
    CString GetAccessibleDescription() const;
    // Readers present this window anew, as when the focus comes to it: name, content and
    // description. Does nothing unless it has the keyboard focus of the active window.
    void AnnounceFocus();

    // A modal message box owned by this window's top-level window; returns IDOK, IDYES or IDNO.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // The window's system menu (nullptr for a window without one). With revert TRUE the menu is
    // reset to its standard items and nullptr is returned.
    CMenu* GetSystemMenu(BOOL revert);

    // Test seam: answers every message box without showing it. Pass an empty function to show
    // real boxes again.
    using MessageBoxResponder =
        std::function<int(const CString& text, const CString& caption, UINT type)>;
    static void SetMessageBoxResponder(MessageBoxResponder responder);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The window's own system menu, built on first use; only top-level windows have one.
    virtual CMenu* SystemMenu() { return nullptr; }
    virtual void ResetSystemMenu() {}

    // The window that bound this wrapper, so it can forget the wrapper when either goes first.
    CControlOwner* m_owner = nullptr;
    QWidget* m_widget = nullptr;
    // How the control behind this wrapper handles its messages and text; nullptr for a window
    // that is no control.
    const ControlKind* m_kind = nullptr;
    bool m_inPaint = false;
    std::vector<CRect> m_paintRects;

private:
    friend class CControlOwner;

    const ControlKind& Kind() const;

    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<CurrentMessage> m_current;  // a stack: handlers may send messages to themselves
};
