// The Qt windows of a dialog: its frame (keys, close box, focus) and its client area (painting,
// clicks). Private to the dialog layer.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

#include "platform/types.h"

class FrameExtentsRequest;
class QRegion;

// What the frame and the client area hand on to the dialog they belong to, so that these windows
// need to know nothing of it.
class DialogWindowsOwner {
public:
    // The client area, where the controls are; nullptr while there is none.
    virtual QWidget* ClientArea() = 0;
    // Whether the dialog has ended: only then does the frame close.
    virtual bool Ended() = 0;
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A command of the window's own (Enter, Esc) to the message map.
    virtual LRESULT Command(int id, UINT code) = 0;
    virtual void FocusFirstControl() = 0;
    // F10: opens the menu bar's first menu; false where the window has no menu bar.
    virtual bool OpenFirstMenu() = 0;
    // Paints these parts of the client area.
    virtual void PaintClient(const QRegion& region) = 0;

protected:
    ~DialogWindowsOwner() = default;
};

// The top-level window: frame, menu bar, keys and the close box.
class DialogFrame : public QDialog {
public:
    DialogFrame(DialogWindowsOwner& owner, QWidget* parent, Qt::WindowFlags flags);
    // The children go after this part of the frame, and their focus with them.
    ~DialogFrame() override;

    int defaultCommand;

    // The keyboard focus belongs to a control of the client area. The menu bar borrows it while
    // the player walks the menus with the keys and gives it back when they leave them; a click
    // on the client area ends menu mode too, and the focus goes back to the control that had it
    // before the click is handled, so that the click's handler finds the focus where the player
    // left it.
    void TakeBackFocus(Qt::FocusReason reason = Qt::MouseFocusReason);

    // Where the window manager is asked for the window's frame (on X), makes the window and
    // asks now, so that the answer comes while the dialog readies its controls rather than
    // while it is being shown.
    void AskFrameEarly();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NoteFocus(QWidget* now);

    DialogWindowsOwner& m_owner;
    QPointer<QWidget> m_control;  // the control that had the focus last
    QMetaObject::Connection m_focusWatch;
    // The key being pressed was offered to an open drop-down list first (see eventFilter).
    bool m_keyOfList = false;
    // The window manager's frame, asked for as the window is made, read as it is placed.
    std::unique_ptr<FrameExtentsRequest> m_frame;
};

// The client area: board coordinates, painting and clicks.
class DialogClient : public QWidget {
public:
    DialogClient(DialogWindowsOwner& owner, DialogFrame& frame);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override { Click(event); }
    // The second press of a double click is a click like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Click(event); }

private:
    void Click(QMouseEvent* event);

    DialogWindowsOwner& m_owner;
    DialogFrame& m_frame;
};
