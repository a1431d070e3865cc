// TitleBar: the caption bar the layer draws itself where the desktop draws none.
//
// On Wayland a window's frame is the compositor's business only where it offers to draw one
// (KDE, Sway and the other wlroots compositors do, and there the windows are left to it); weston
// and GNOME do not, and Qt 6.4 then draws its own, always with minimise, maximise and close
// buttons, whatever the window has. Its maximise button puts a fixed-size window into a
// maximised state (weston then ends the program for a window that does not fill the screen), and
// its three buttons leave a small box too little room for its caption ("About Orva"). So there
// the layer's windows are frameless to Qt and carry this bar instead: the caption in full, the
// buttons the window really has, a drag moves the window, the icon and a right click open the
// system menu. It looks like the compositor's own bars: the face colour, a centred bold caption,
// flat buttons with drawn glyphs, and a thin edge round the window that sets it off from
// whatever is behind it.
// Implemented: caption (the window's title), the system menu on the window's small icon,
// minimise and close buttons, moving by the compositor, active and inactive colours, the edge.
// Not implemented: resizing (the windows have a fixed size), maximising, a double click.
#pragma once

#include <QAbstractButton>
#include <QPalette>
#include <QWidget>

class QToolButton;

// Whether the windows of this run carry the layer's own title bar: on Wayland where the
// compositor draws none, unless Qt was told to draw no decorations at all.
bool OwnTitleBars();
// Test seam: the layer's title bars on or off whatever the platform.
void SetOwnTitleBars(bool on);

// The palette roles the bar is drawn in, for an active and an inactive window.
struct TitleBarColours {
    QPalette::ColorRole face;     // the bar and the inner line of the edge
    QPalette::ColorRole caption;  // the caption and the buttons' glyphs
    QPalette::ColorRole button;   // a button's face
    QPalette::ColorRole outline;  // a button's outline and the outer line of the edge
    static TitleBarColours Of(bool active);
};

// A flat caption button whose glyph is drawn as shapes, so that it is sharp at every scale.
class CaptionButton : public QAbstractButton {
public:
    enum class Glyph { Minimize, Close };
    CaptionButton(Glyph glyph, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
};

// What the bar hands on to its window.
class TitleBarOwner {
public:
    // SC_MINIMIZE or SC_CLOSE, from the caption buttons.
    virtual void TitleBarCommand(unsigned command) = 0;
    // Opens the system menu at `at`, in screen coordinates: from the bar's icon or a right click,
    // where the window has a system menu.
    virtual void OpenSystemMenuAt(QPoint at) = 0;

protected:
    ~TitleBarOwner() = default;
};

class TitleBar : public QWidget {
public:
    struct Buttons {
        bool minimize = false;
        bool close = false;
        bool systemMenu = false;  // the window's icon, which opens its system menu
    };
    // The width of the edge round the window, in its pixels.
    static constexpr int kEdge = 2;

    TitleBar(QWidget* window, Buttons buttons, TitleBarOwner& owner);

    QAbstractButton* MinimizeButton() const { return m_minimize; }
    QAbstractButton* CloseButton() const { return m_close; }
    // The window's icon, which opens the system menu (nullptr without one).
    QToolButton* MenuButton() const { return m_menuButton; }
    // The room the caption has, in the bar's coordinates; it is centred on the bar within it.
    QRect CaptionRect() const;
    // Where the caption is drawn (elided to the room if it must be).
    QRect CaptionTextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceEdges();

    QWidget* m_window;
    QToolButton* m_menuButton = nullptr;
    CaptionButton* m_minimize = nullptr;
    CaptionButton* m_close = nullptr;
    QWidget* m_edges[4] = {};
    TitleBarOwner& m_owner;
};

// The flags of a window that carries the layer's own title bar: frameless to Qt, which otherwise
// keeps a frame of its own for a window that still asks for any title-bar hint.
Qt::WindowFlags WithOwnTitleBar(Qt::WindowFlags flags);
// Fits the layer's own title bar to `window`, whose layout holds its content: the window goes
// frameless (where it is not already), and the bar, with `below` (a menu bar) under it where
// there is one, heads the layout.
TitleBar* FitTitleBar(QWidget* window, TitleBar::Buttons buttons, TitleBarOwner& owner,
                      QWidget* below = nullptr);
