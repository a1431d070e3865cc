// The caption bar the layer draws itself where the desktop draws none.
#include "platform/desktop/title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/desktop/wayland.h"
#include "platform/drawing/icon_sizes.h"
#include "platform/messages.h"

namespace {

std::optional<bool>& Forced() {
    static std::optional<bool> on;
    return on;
}

constexpr int kMargin = 2;

bool Active(const QWidget* w) {
    return w->window()->isActiveWindow();
}

// One side of the edge round a frameless window: the face colour, with the window's outline on
// its outer side. The four sides lie in the window's margins, beside its content, so that no
// repaint of the content ever paints them again.
class WindowEdge : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const TitleBarColours colours = TitleBarColours::Of(Active(this));
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(colours.outline));
        painter.fillRect(rect() & window()->rect().adjusted(1, 1, -1, -1).translated(-pos()),
                         palette().color(colours.face));
    }
};

}  // namespace

bool OwnTitleBars() {
    if (Forced()) return *Forced();
    return OnWayland() && !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION") &&
           !CompositorDrawsTitleBars();
}

void SetOwnTitleBars(bool on) {
    Forced() = on;
}

TitleBarColours TitleBarColours::Of(bool active) {
    // As weston's own bars do, the window with the keyboard has a bright bar and a black
    // caption, a window in the background the plain face and a dimmed caption: side by side
    // with the compositor's windows, ours reads the same way. Even dimmed the caption stays
    // readable (at least 4.5:1 on the face).
    return {active ? QPalette::Light : QPalette::Window,
            active ? QPalette::WindowText : QPalette::Shadow, QPalette::Midlight, QPalette::Dark};
}

CaptionButton::CaptionButton(Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), m_glyph(glyph) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionButton::paintEvent(QPaintEvent*) {
    const TitleBarColours colours = TitleBarColours::Of(Active(this));
    const QPalette& p = palette();
    QPainter painter(this);
    const QRect r = rect();
    const QColor face = isDown()       ? p.color(QPalette::Mid)
                        : underMouse() ? p.color(QPalette::Light)
                                       : p.color(colours.button);
    // Filled, not stroked: a filled rectangle covers whole device pixels at every scale.
    painter.fillRect(r, p.color(colours.outline));
    painter.fillRect(r.adjusted(1, 1, -1, -1), face);
    // The glyph in a square of half the button's height, filled as shapes at the screen's own
    // resolution and without smoothing: at a scale of 2 it is as sharp as at 1, and every pixel
    // of it is the ink or the face.
    const int side = r.height() / 2;
    const QRectF box((r.width() - side) / 2, (r.height() - side) / 2, side, side);
    const QColor ink = p.color(colours.caption);
    constexpr qreal kStroke = 2;
    switch (m_glyph) {
        case Glyph::Minimize:
            painter.fillRect(QRectF(box.left(), box.bottom() - kStroke, side, kStroke), ink);
            break;
        case Glyph::Close: {
            // Two bars from corner to corner, each as wide as the minimise bar is high.
            const qreal d = kStroke / 1.41421356;
            const qreal l = box.left(), t = box.top(), rr = box.right(), b = box.bottom();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPolygon(
                QPolygonF({{l, t}, {l + d, t}, {rr, b - d}, {rr, b}, {rr - d, b}, {l, t + d}}));
            painter.drawPolygon(
                QPolygonF({{rr, t}, {rr, t + d}, {l + d, b}, {l, b}, {l, b - d}, {rr - d, t}}));
            break;
        }
    }
}

TitleBar::TitleBar(QWidget* window, Buttons buttons, TitleBarOwner& owner)
    : QWidget(window), m_window(window), m_owner(owner) {
    QFont caption = window->font();
    caption.setBold(true);
    setFont(caption);
    const int height = fontMetrics().height() + 4 * kMargin;
    setFixedHeight(height);
    setAccessibleName(window->windowTitle());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    const int inner = height - 2 * kMargin;
    if (buttons.systemMenu) {
        m_menuButton = new QToolButton(this);
        m_menuButton->setAutoRaise(true);
        m_menuButton->setFocusPolicy(Qt::NoFocus);
        m_menuButton->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
        m_menuButton->setFixedSize(inner, inner);
        m_menuButton->setIcon(window->windowIcon());
        m_menuButton->setToolTip(QStringLiteral("System menu"));
        connect(m_menuButton, &QToolButton::clicked, this, [this] {
            m_owner.OpenSystemMenuAt(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
        });
        row->addWidget(m_menuButton);
    }
    row->addStretch();
    // Wider than high, as the desktop's own caption buttons are.
    const auto add = [&](CaptionButton::Glyph glyph, const QString& name, unsigned sc) {
        auto* button = new CaptionButton(glyph, this);
        button->setFixedSize(inner * 3 / 2, inner - 2);
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QAbstractButton::clicked, this,
                [this, sc] { m_owner.TitleBarCommand(sc); });
        row->addWidget(button);
        return button;
    };
    if (buttons.minimize)
        m_minimize = add(CaptionButton::Glyph::Minimize, QStringLiteral("Minimize"), SC_MINIMIZE);
    if (buttons.close)
        m_close = add(CaptionButton::Glyph::Close, QStringLiteral("Close"), SC_CLOSE);

    // The edge lies in the window's margins, which the window's layout keeps free.
    window->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    for (QWidget*& edge : m_edges) edge = new WindowEdge(window);
    PlaceEdges();
    window->installEventFilter(this);
}

QRect TitleBar::CaptionRect() const {
    int left = 2 * kMargin;
    if (m_menuButton) left = m_menuButton->geometry().right() + 1 + 2 * kMargin;
    int right = width() - 2 * kMargin;
    for (const QWidget* button :
         {static_cast<QWidget*>(m_minimize), static_cast<QWidget*>(m_close)})
        if (button) right = std::min(right, button->geometry().left() - 2 * kMargin);
    return QRect(QPoint(left, 0), QPoint(right - 1, height() - 1));
}

QRect TitleBar::CaptionTextRect() const {
    const QRect room = CaptionRect();
    const QString text =
        fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, room.width());
    const int width = fontMetrics().horizontalAdvance(text);
    // Centred on the whole bar, as the desktop's captions are, unless the buttons are in the way.
    const int left = std::clamp((this->width() - width) / 2, room.left(),
                                std::max(room.left(), room.right() + 1 - width));
    return QRect(left, 0, width, height());
}

void TitleBar::paintEvent(QPaintEvent*) {
    const TitleBarColours colours = TitleBarColours::Of(m_window->isActiveWindow());
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(colours.face));
    const QRect caption = CaptionTextRect();
    painter.setPen(palette().color(colours.caption));
    painter.drawText(
        caption, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, CaptionRect().width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The compositor moves the window: a client cannot place itself on Wayland.
        if (QWindow* handle = m_window->windowHandle()) handle->startSystemMove();
    } else if (event->button() == Qt::RightButton && m_menuButton) {
        m_owner.OpenSystemMenuAt(event->globalPosition().toPoint());
    }
    event->accept();
}

void TitleBar::PlaceEdges() {
    const int w = m_window->width(), h = m_window->height();
    const QRect sides[4] = {{0, 0, kEdge, h},
                            {w - kEdge, 0, kEdge, h},
                            {kEdge, 0, w - 2 * kEdge, kEdge},
                            {kEdge, h - kEdge, w - 2 * kEdge, kEdge}};
    for (int i = 0; i < 4; ++i) {
        m_edges[i]->setGeometry(sides[i]);
        m_edges[i]->raise();
    }
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowTitleChange:
            setAccessibleName(m_window->windowTitle());
            update();
            break;
        case QEvent::WindowIconChange:
            if (m_menuButton) m_menuButton->setIcon(m_window->windowIcon());
            break;
        case QEvent::ActivationChange:
            update();
            for (QWidget* edge : m_edges) edge->update();
            break;
        case QEvent::Resize:
            PlaceEdges();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

Qt::WindowFlags WithOwnTitleBar(Qt::WindowFlags flags) {
    return (flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint;
}

TitleBar* FitTitleBar(QWidget* window, TitleBar::Buttons buttons, TitleBarOwner& owner,
                      QWidget* below) {
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        window->setWindowFlags(WithOwnTitleBar(window->windowFlags()));
    auto* bar = new TitleBar(window, buttons, owner);
    QWidget* head = bar;
    if (below) {
        head = new QWidget(window);
        auto* stack = new QVBoxLayout(head);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        stack->addWidget(bar);
        stack->addWidget(below);
    }
    window->layout()->setMenuBar(head);
    return bar;
}
