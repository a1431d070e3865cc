// CWnd: message dispatch, default processing and the window calls, on a Qt widget.
#include "platform/wnd.h"

#include <QAccessible>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/a11y/control_accessible.h"
#include "platform/desktop/zoom.h"
#include "platform/framework/control_kind.h"
#include "platform/framework/message_box.h"
#include "platform/framework/widget_role.h"
#include "platform/menu.h"
#include "platform/winapp.h"

namespace {

// The kind of a window that is no control: its text is the title of its top-level window.
class WindowKind : public ControlKind {
public:
    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CWnd>(); }
};

CWnd::MessageBoxResponder& Responder() {
    static CWnd::MessageBoxResponder responder;
    return responder;
}

}  // namespace

CWnd::~CWnd() {
    if (m_owner) m_owner->Unbind(this);
}

void CControlOwner::Attach(CWnd& wrapper, QWidget* widget, CControlOwner* owner,
                           const ControlKind* kind) {
    wrapper.m_widget = widget;
    wrapper.m_owner = owner;
    wrapper.m_kind = kind;
}

void CControlOwner::Release(CWnd& wrapper) {
    Attach(wrapper, nullptr, nullptr, nullptr);
}

const ControlKind& CWnd::Kind() const {
    static const WindowKind kWindow;
    return m_kind ? *m_kind : kWindow;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    m_current.push_back({message, wParam, lParam});
    struct Pop {
        std::vector<CurrentMessage>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{m_current};

    if (const MessageEntry* entry = FindMessageEntry(message, wParam))
        return entry->call(*this, wParam, lParam);
    // A command nobody in the window handles goes on to the application.
    if (message == WM_COMMAND) {
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(wParam, lParam)) return 0;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (m_current.empty()) return 0;
    const CurrentMessage m = m_current.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_widget) {
        bool handled = false;
        const LRESULT result = Kind().Handle(m_widget, message, wParam, lParam, handled);
        if (handled) return result;
    }
    switch (message) {
        case WM_SYSCOMMAND: {
            QWidget* top = m_widget ? m_widget->window() : nullptr;
            if (!top) return 0;
            switch (static_cast<UINT>(wParam) & 0xFFF0u) {
                case SC_MINIMIZE:
                    top->showMinimized();
                    break;
                case SC_CLOSE:
                    SendMessage(WM_CLOSE);
                    break;
                default:
                    break;
            }
            return 0;
        }
        // Painting, clicks, the icon's background and the drag icon need nothing by default:
        // Qt validates the painted area itself.
        default:
            return 0;
    }
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL) {
    return FALSE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_widget) return FALSE;
    const bool wasDisabled = m_widget->testAttribute(Qt::WA_ForceDisabled);
    // A control that loses the focus by being disabled hands it on to the next control in the
    // tab order, as Qt would, but never to a keyboard area: that takes the focus from the
    // player's own Tab only.
    if (!enable && m_widget->window()->focusWidget() == m_widget) {
        for (QWidget* next = m_widget->nextInFocusChain(); next && next != m_widget;
             next = next->nextInFocusChain()) {
            const WidgetRole* role = WidgetRole::Of(next);
            if (next->window() != m_widget->window() || (role && role->TakesFocusOnlyByTab()))
                continue;
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
                next->isVisibleTo(m_widget->window())) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    m_widget->setEnabled(enable != FALSE);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_widget && !m_widget->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
}

void CWnd::SetFocus() {
    if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
}

bool CWnd::HasFocus() const {
    // Its window's focus widget, not hasFocus(): after a box or a menu Qt activates the window
    // again only when the desktop says so, and until then no widget of it reports the focus.
    return m_widget && m_widget->window()->focusWidget() == m_widget;
}

bool CWnd::IsWindowActive() const {
    return m_widget && m_widget->isActiveWindow();
}

BOOL CWnd::ShowWindow(int command) {
    if (!m_widget) return FALSE;
    const bool wasVisible = !m_widget->isHidden();
    if (command == SW_HIDE) {
        m_widget->hide();
    } else if (m_widget->isWindow()) {
        m_widget->showNormal();
    } else {
        m_widget->show();
    }
    return wasVisible ? TRUE : FALSE;
}

void CWnd::InvalidateRect(const CRect* rect, BOOL /*erase*/) {
    // The client area's background is filled before every paint, so there is always an erase.
    if (!m_widget) return;
    if (!rect) {
        m_widget->update();
        return;
    }
    // Rectangles may reach far outside the window, where their width would not fit an int; each
    // edge is clipped to the window first, so only the part Qt can show reaches it.
    // The rectangle is in the layout's pixels, which a window drawn smaller has more of.
    const QRect layout = UnzoomedOut(m_widget->rect());
    const int left = std::clamp(rect->left, 0, layout.width());
    const int top = std::clamp(rect->top, 0, layout.height());
    const int right = std::clamp(rect->right, 0, layout.width());
    const int bottom = std::clamp(rect->bottom, 0, layout.height());
    if (right <= left || bottom <= top) return;
    m_widget->update(ZoomedOut(QRect(left, top, right - left, bottom - top)));
}

void CWnd::SetWindowText(const char* text) {
    if (m_widget) Kind().SetText(m_widget, QString::fromUtf8(text ? text : ""));
}

void CWnd::SetAccessibleName(const char* name) {
    const QString s = QString::fromUtf8(name ? name : "");
    if (m_widget && m_widget->accessibleName() != s) m_widget->setAccessibleName(s);
}

void CWnd::SetAccessibleDescription(const char* description) {
    if (!m_widget) return;
    const QString s = QString::fromUtf8(description ? description : "");
    // The layer's own lists, figures and keyboard areas read their description where this puts
    // it, when a reader asks: readers ask as the focus comes, and a change would be news of no
    // use (Orca does not read it) that it still works through before the news that follows a
    // move. Other controls keep Qt's own.
    if (QuietDescriptions(m_widget)) {
        SetReaderDescription(m_widget, s);
    } else if (m_widget->accessibleDescription() != s) {
        m_widget->setAccessibleDescription(s);
    }
}

CString CWnd::GetAccessibleDescription() const {
    if (!m_widget) return {};
    const QString s = QuietDescriptions(m_widget)
                          ? ReaderDescription(m_widget)
                          : m_widget->accessibleDescription();
    return CString(s.toStdString());
}

void CWnd::AnnounceFocus() {
    // While its window is being activated again the focus event comes by itself.
    if (!HasFocus() || !m_widget->isActiveWindow()) return;
    QAccessibleEvent focus(m_widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

CString CWnd::GetWindowText() const {
    return m_widget ? CString(Kind().GetText(m_widget).toStdString()) : CString();
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!rect) return;
    *rect = m_widget ? CRect{0, 0, m_widget->width(), m_widget->height()} : CRect{};
}

BOOL CWnd::IsIconic() const {
    return m_widget && m_widget->window()->isMinimized() ? TRUE : FALSE;
}

void CWnd::SetMessageBoxResponder(MessageBoxResponder responder) {
    Responder() = std::move(responder);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    QWidget* owner = m_widget ? m_widget->window() : nullptr;
    const CString title =
        caption ? CString(caption) : CString(owner ? owner->windowTitle().toStdString() : "");
    if (Responder()) return Responder()(CString(text), title, type);
    return ShowMessageBox(owner, text, title, type);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (revert) {
        ResetSystemMenu();
        return nullptr;
    }
    return SystemMenu();
}
