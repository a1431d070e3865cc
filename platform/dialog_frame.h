// The Qt windows of a dialog: its frame (keys, close box, focus) and its client area (painting,
// clicks). Private to the dialog layer.
#pragma once

#include <QDialog>
#include <QPointer>

class CDialog;

// The top-level window: frame, menu bar, keys and the close box.
class DialogFrame : public QDialog {
public:
    DialogFrame(CDialog& owner, QWidget* parent, Qt::WindowFlags flags);
    // The children go after this part of the frame, and their focus with them.
    ~DialogFrame() override;

    int defaultCommand;

    // The keyboard focus belongs to a control of the client area. The menu bar borrows it while
    // the player walks the menus with the keys and gives it back when they leave them; a click
    // on the client area ends menu mode too, and the focus goes back to the control that had it
    // before the click is handled, so that the click's handler finds the focus where the player
    // left it.
    void TakeBackFocus(Qt::FocusReason reason = Qt::MouseFocusReason);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void NoteFocus(QWidget* now);

    CDialog& m_owner;
    QPointer<QWidget> m_control;  // the control that had the focus last
    QMetaObject::Connection m_focusWatch;
};

// The client area: board coordinates, painting and clicks.
class DialogClient : public QWidget {
public:
    DialogClient(CDialog& owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override { Click(event); }
    // The second press of a double click is a click like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Click(event); }

private:
    void Click(QMouseEvent* event);

    CDialog& m_owner;
};
