// The Qt windows of a dialog: its frame (keys, the close box, the focus) and its client area.
#include "platform/framework/dialog_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QWindow>
#include <cmath>

#include "platform/a11y/reader_events.h"
#include "platform/desktop/frame_extents.h"
#include "platform/desktop/placement.h"
#include "platform/desktop/zoom.h"
#include "platform/drawing/picture.h"
#include "platform/framework/owned_window.h"
#include "platform/messages.h"

// --- DialogFrame ---

DialogFrame::DialogFrame(DialogWindowsOwner& owner, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), defaultCommand(IDOK), m_owner(owner) {
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, this,
                                    [this](QWidget*, QWidget* now) { NoteFocus(now); });
}

DialogFrame::~DialogFrame() {
    QObject::disconnect(m_focusWatch);
}

void DialogFrame::TakeBackFocus(Qt::FocusReason reason) {
    QWidget* client = m_owner.ClientArea();
    QWidget* focus = focusWidget();
    if (!client || (focus && client->isAncestorOf(focus))) return;
    if (m_control && m_control->isEnabled() && m_control->isVisible()) {
        m_control->setFocus(reason);
    } else {
        m_owner.FocusFirstControl();
    }
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    // An open drop-down list takes its keys itself; nothing of them is the dialog's.
    if (QApplication::activePopupWidget()) {
        event->ignore();
        return;
    }
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!plain) break;
            m_owner.Command(defaultCommand, BN_CLICKED);
            return;
        case Qt::Key_Escape:
            if (!plain) break;
            m_owner.Command(IDCANCEL, BN_CLICKED);
            return;
        // F10 opens the first menu, as on the desktops.
        case Qt::Key_F10:
            if (!plain || !m_owner.OpenFirstMenu()) break;
            return;
        default:
            break;
    }
    // Not QDialog's: it would turn Esc into reject() behind the message map's back.
    QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    // On Wayland a drop-down list's popup takes no keyboard focus: its keys come to this window,
    // and Qt hands each to the list, first as a shortcut override, then as the press. The list
    // closes on the override of Return or Esc, so the press finds no list open and would reach
    // the dialog as OK or Cancel. A key the list was offered is the list's, press and all. (On X
    // the open list grabs the keyboard for its own window, and its keys never come here.)
    if (watched == windowHandle()) {
        if (event->type() == QEvent::ShortcutOverride) {
            m_keyOfList = QApplication::activePopupWidget() != nullptr;
        } else if (event->type() == QEvent::KeyPress) {
            const bool taken = m_keyOfList && !QApplication::activePopupWidget();
            m_keyOfList = false;
            if (taken) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool DialogFrame::event(QEvent* event) {
    // The window has reached another screen: its pictures are made ready for that screen's pixel
    // ratio now, before the repaint that follows, so that the paint only copies.
    if (event->type() == QEvent::ScreenChangeInternal) ScaledPicture::FollowScreenOf(this);
    return QDialog::event(event);
}

void DialogFrame::closeEvent(QCloseEvent* event) {
    if (m_owner.Ended()) {
        event->accept();
        return;
    }
    // The close box is the system menu's Close; the dialog ends through IDCANCEL.
    event->ignore();
    m_owner.Message(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DialogFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // The picture the desktop shows for the minimised window.
        if (auto icon = reinterpret_cast<HICON>(m_owner.Message(WM_QUERYDRAGICON, 0, 0)))
            setWindowIcon(*icon);
    }
    QDialog::changeEvent(event);
}

void DialogFrame::AskFrameEarly() {
    if (isVisible() || m_frame || !FramesAreAskedFor()) return;
    // Made now, before the dialog is shown: Qt takes the window's size from its layout and its
    // hints, title and icon as they change, and maps it when it is shown.
    create();
    windowHandle()->installEventFilter(this);
    m_frame = AskFrameOf(*this);
}

void DialogFrame::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Made now rather than by the showing, so the window manager answers while Qt readies
        // the window (winId() would make every child a native window too).
        create();
        windowHandle()->installEventFilter(this);
        if (!m_frame) m_frame = AskFrameOf(*this);
    }
    QDialog::setVisible(visible);
}

void DialogFrame::showEvent(QShowEvent* event) {
    // Qt places a dialog that nothing has moved here, centred on the screen by a guessed frame.
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // It is not on the screen yet: it moves in as far as its whole frame, as the window manager
    // will draw it, needs to be on the screen.
    KeepOnScreen(*this, m_frame.get());
    m_frame.reset();
    // At a fractional scale Qt asks the window manager to size the window in steps of whole
    // native pixels per logical pixel (2 at 1.75), from a base of nothing; a window manager that
    // keeps to the steps makes a fixed-size window short of its content. Counted from the
    // window's own size, the steps leave it exactly that size.
    setBaseSize(size());
}

void DialogFrame::NoteFocus(QWidget* now) {
    QWidget* client = m_owner.ClientArea();
    if (now && now->window() == this) ShowFocusAlways(this);
    if (now && client && client->isAncestorOf(now)) m_control = now;
}

// --- DialogClient ---

DialogClient::DialogClient(DialogWindowsOwner& owner, DialogFrame& frame)
    : QWidget(&frame), m_owner(owner), m_frame(frame) {
    // Qt fills the background before each paint: the erase of every invalidation.
    setAutoFillBackground(true);
}

void DialogClient::paintEvent(QPaintEvent* event) {
    m_owner.PaintClient(event->region());
}

void DialogClient::Click(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Readers hear the move once it is made: its news first, then each change once.
    const ReaderMove move(&m_frame);
    m_frame.TakeBackFocus();
    const QPointF p = Unzoomed(event->position());
    m_owner.Message(
        WM_LBUTTONDOWN, MK_LBUTTON,
        MakePointParam(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))));
}
