// TitleBar: the caption bar the layer draws itself where the desktop draws none.
//
// On Wayland a window's frame is the compositor's business only where it offers to draw one;
// weston and GNOME do not, and Qt 6.4 then draws its own, always with minimise, maximise and
// close buttons, whatever the window has. Its maximise button puts a fixed-size window into a
// maximised state (weston then ends the program for a window that does not fill the screen), and
// its three buttons leave a small box too little room for its caption ("About Orva"). So on
// Wayland the layer's windows are frameless to Qt and carry this bar instead: the caption in
// full, the buttons the window really has, a drag moves the window, a right click opens the
// system menu.
// Implemented: caption (the window's title), the window's small icon, minimise and close buttons,
// moving by the compositor, active and inactive colours. Not implemented: resizing (the
// windows have a fixed size), maximising, a double click.
#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

// Whether the windows of this run carry the layer's own title bar: on Wayland, unless Qt was
// told to draw no decorations at all.
bool OwnTitleBars();
// Test seam: the layer's title bars on or off whatever the platform.
void SetOwnTitleBars(bool on);

class TitleBar : public QWidget {
public:
    struct Buttons {
        bool minimize = false;
        bool close = false;
    };
    // `command` receives SC_MINIMIZE or SC_CLOSE from the buttons, `menu` a right click's
    // screen position (nullptr: the window has no system menu).
    TitleBar(QWidget* window, Buttons buttons, std::function<void(unsigned)> command,
             std::function<void(QPoint)> menu);

    QToolButton* MinimizeButton() const { return m_minimize; }
    QToolButton* CloseButton() const { return m_close; }
    // Where the caption is drawn, in the bar's coordinates.
    QRect CaptionRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QToolButton* m_minimize = nullptr;
    QToolButton* m_close = nullptr;
    std::function<void(QPoint)> m_menu;
};
