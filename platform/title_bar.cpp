// The caption bar the layer draws itself where the desktop draws none.
#include "platform/title_bar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <utility>

#include "platform/messages.h"

namespace {

// An empty value means no override, so OwnTitleBars decides by platform. SetOwnTitleBars can store
// true or false but never empties it again.
std::optional<bool>& Forced() {
    static std::optional<bool> on;
    return on;
}

constexpr int kMargin = 2;
constexpr int kIconSize = 16;

}  // namespace

// A forced value wins over the platform. Otherwise the answer is yes on any platform name that
// begins with "wayland", unless the environment variable exists; its value is not read, so even 0
// turns the bars off.
bool OwnTitleBars() {
    if (Forced()) return *Forced();
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION");
}

void SetOwnTitleBars(bool on) {
    Forced() = on;
}

TitleBar::TitleBar(QWidget* window, Buttons buttons, std::function<void(unsigned)> command,
                   std::function<void(QPoint)> menu)
    : QWidget(window), m_window(window), m_menu(std::move(menu)) {
    QFont caption = window->font();
    caption.setBold(true);
    setFont(caption);
    // The four margins leave room for the buttons: a 16-pixel font height gives a 24-pixel bar and
    // 20-pixel square buttons, which fit exactly between the row's top and bottom margins.
    const int height = fontMetrics().height() + 4 * kMargin;
    setFixedHeight(height);
    setAccessibleName(window->windowTitle());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    // The stretch comes before the buttons and takes the spare width, which pushes them to the far
    // end of the row.
    row->addStretch();
    const auto add = [&](QStyle::StandardPixmap picture, const QString& name, unsigned sc) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(picture, nullptr, this));
        button->setFixedSize(height - 2 * kMargin, height - 2 * kMargin);
        // A click on a button must not take the keyboard focus from the control that has it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [command, sc] { command(sc); });
        row->addWidget(button);
        return button;
    };
    if (buttons.minimize)
        m_minimize = add(QStyle::SP_TitleBarMinButton, QStringLiteral("Minimize"), SC_MINIMIZE);
    if (buttons.close)
        m_close = add(QStyle::SP_TitleBarCloseButton, QStringLiteral("Close"), SC_CLOSE);
    // The bar shows the window's title, icon and active state, so it watches the window's events
    // to follow them.
    window->installEventFilter(this);
}

// The span left for the title, between the icon and the leftmost button. In a 300-pixel bar 24
// high, with an icon and both buttons, left is 4 + 16 + 4 = 24; Minimize starts at 256, so right
// is 252.
QRect TitleBar::CaptionRect() const {
    int left = 2 * kMargin;
    if (!m_window->windowIcon().isNull()) left += kIconSize + 2 * kMargin;
    int right = width() - 2 * kMargin;
    for (const QToolButton* button : {m_minimize, m_close})
        if (button) right = std::min(right, button->geometry().left() - 2 * kMargin);
    return QRect(QPoint(left, 0), QPoint(right, height() - 1));
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = m_window->isActiveWindow();
    painter.fillRect(rect(), palette().color(active ? QPalette::Highlight : QPalette::Dark));
    const QIcon icon = m_window->windowIcon();
    if (!icon.isNull())
        icon.paint(&painter, QRect(2 * kMargin, (height() - kIconSize) / 2, kIconSize, kIconSize));
    const QRect caption = CaptionRect();
    painter.setPen(palette().color(active ? QPalette::HighlightedText : QPalette::Window));
    painter.drawText(
        caption, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, caption.width()));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The compositor moves the window: a client cannot place itself on Wayland.
        if (QWindow* handle = m_window->windowHandle()) handle->startSystemMove();
    } else if (event->button() == Qt::RightButton && m_menu) {
        m_menu(event->globalPosition().toPoint());
    }
    // Accepting every press keeps it from going on to the window beneath the bar.
    event->accept();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowTitleChange:
            setAccessibleName(m_window->windowTitle());
            update();
            break;
        case QEvent::ActivationChange:
        case QEvent::WindowIconChange:
            update();
            break;
        default:
            break;
    }
    // The events are only observed: the base class returns false, so the window still handles them
    // itself.
    return QWidget::eventFilter(watched, event);
}
