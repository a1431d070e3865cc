// The Qt windows of a dialog: its frame (keys, close box, focus) and its client area (painting,
// clicks). Private to the dialog layer.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "platform/types.h"

class QRegion;

// What the frame and the client area hand on to the dialog they belong to: the dialog fills these
// in, so that these windows need to know nothing of it.
struct DialogWindowsOwner {
    // The client area, where the controls are; nullptr while there is none.
    std::function<QWidget*()> clientArea;
    // Whether the dialog has ended: only then does the frame close.
    std::function<bool()> ended;
    std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)> message;
    // A command of the window's own (Enter, Esc) to the message map.
    std::function<LRESULT(int id, UINT code)> command;
    std::function<void()> focusFirstControl;
    // F10: opens the menu bar's first menu; false where the window has no menu bar.
    std::function<bool()> openFirstMenu;
    // Paints these parts of the client area.
    std::function<void(const QRegion& region)> paintClient;
};

// The top-level window: frame, menu bar, keys and the close box.
class DialogFrame : public QDialog {
public:
    DialogFrame(const DialogWindowsOwner& owner, QWidget* parent, Qt::WindowFlags flags);
    // The children go after this part of the frame, and their focus with them.
    ~DialogFrame() override;

    int defaultCommand;

    // The keyboard focus belongs to a control of the client area. The menu bar borrows it while
    // the player walks the menus with the keys and gives it back when they leave them; a click
    // on the client area ends menu mode too, and the focus goes back to the control that had it
    // before the click is handled, so that the click's handler finds the focus where the player
    // left it.
    void TakeBackFocus(Qt::FocusReason reason = Qt::MouseFocusReason);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NoteFocus(QWidget* now);

    const DialogWindowsOwner& m_owner;
    QPointer<QWidget> m_control;  // the control that had the focus last
    QMetaObject::Connection m_focusWatch;
};

// The client area: board coordinates, painting and clicks.
class DialogClient : public QWidget {
public:
    DialogClient(const DialogWindowsOwner& owner, DialogFrame& frame);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override { Click(event); }
    // The second press of a double click is a click like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Click(event); }

private:
    void Click(QMouseEvent* event);

    const DialogWindowsOwner& m_owner;
    DialogFrame& m_frame;
};
