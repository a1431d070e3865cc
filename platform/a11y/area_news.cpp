// The news of a keyboard area: its objects for readers, and when and how each is told.
#include "platform/a11y/area_news.h"

#include <QAccessible>
#include <QApplication>
#include <algorithm>
#include <utility>

#include "platform/desktop/zoom.h"

namespace {

constexpr std::size_t kKeptNews = 8;

// One piece of news as readers find it.
class NewsAccessible : public QAccessibleInterface {
public:
    NewsAccessible(const AreaNews& owner, NewsItem news, bool beside)
        : m_owner(owner), m_area(owner.Area()), m_news(std::move(news)), m_beside(beside) {}

    bool isValid() const override { return !m_area.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        if (!m_area) return nullptr;
        return m_beside ? m_owner.Bar() : QAccessible::queryAccessibleInterface(m_area.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? m_news.words : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // News beside the focus has no place on the board.
    QRect rect() const override {
        if (!m_area || !m_area->parentWidget() || m_beside) return {};
        const QRect shown = Zoomed(m_news.where);
        return QRect(m_area->parentWidget()->mapToGlobal(shown.topLeft()), shown.size());
    }
    // News that the focus comes to is read as a list's items are, by its words alone; news
    // beside the focus is a notification of a status bar, which Orca reads by its words alone
    // too.
    QAccessible::Role role() const override {
        return m_beside ? QAccessible::Notification : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.focusable = !m_beside;
        s.focused = !m_beside && m_owner.HasFocus() && m_owner.Latest() == this;
        s.invisible = !m_area || !m_area->isVisible();
        return s;
    }

private:
    const AreaNews& m_owner;
    QPointer<QWidget> m_area;
    NewsItem m_news;
    bool m_beside;
};

// The status bar that holds the news said beside the focus: readers hear a notification that
// shows there without leaving the control they are on, and read it before a focus change that
// follows (they drop the news of a focus when the focus moves on at once). It has no place on
// the board and answers to the application, not to the window: Orca names every window and
// control around a notification that a window holds before its words.
class NewsBar : public QAccessibleInterface {
public:
    explicit NewsBar(const AreaNews& owner) : m_owner(owner), m_area(owner.Area()) {}
    bool isValid() const override { return !m_area.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    QAccessibleInterface* child(int index) const override {
        return m_area && index == 0 ? m_owner.LatestBeside() : nullptr;
    }
    int childCount() const override { return child(0) ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* iface) const override {
        return iface && iface == child(0) ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    const AreaNews& m_owner;
    QPointer<QWidget> m_area;
};

QAccessibleInterface* Register(QAccessibleInterface* iface) {
    QAccessible::registerAccessibleInterface(iface);
    return iface;
}

// The earlier news stays a while: a reader that lags behind a quick player still asks about
// each piece of news it was told of, and drops one that has gone. Then readers are told it is
// gone, after the news.
void Trim(std::deque<QAccessibleInterface*>& news) {
    while (news.size() > kKeptNews) {
        QAccessibleEvent gone(news.front(), QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(news.front()));
        news.pop_front();
    }
}

}  // namespace

AreaNews::AreaNews(QWidget* area) : m_area(area) {}

AreaNews::~AreaNews() {
    for (auto* news : {&m_news, &m_notes})
        for (QAccessibleInterface* iface : *news)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    if (m_bar) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_bar));
}

QAccessibleInterface* AreaNews::Bar() const {
    if (!m_bar) m_bar = Register(new NewsBar(*this));
    return m_bar;
}

void AreaNews::AtFocus(NewsItem news) {
    // A focus that does not move is no news to Orca, so each piece of news is a new object.
    // Orca also takes a new object for the one it has just read, and stays silent, when the two
    // share role, name and place on the screen: the same words again (a key pressed twice, a
    // summary that has not changed) would go unheard. So each piece of news covers its place or
    // that place one pixel smaller, in turn, never the place of the one before.
    if (m_smaller)
        news.where.setSize(QSize(std::max(0, news.where.width() - 1),
                                 std::max(0, news.where.height() - 1)));
    m_smaller = !m_smaller;
    m_news.push_back(Register(new NewsAccessible(*this, std::move(news), false)));
    m_focused = true;
    QAccessibleEvent focus(m_news.back(), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    Trim(m_news);
}

void AreaNews::Beside(NewsItem news) {
    Bar();
    m_notes.push_back(Register(new NewsAccessible(*this, std::move(news), true)));
    QAccessibleEvent shown(m_notes.back(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    Trim(m_notes);
}

void AreaNews::Hold(NewsItem news) {
    // Readers would drop news from a window that is not active (a box of its own has the
    // keyboard).
    m_held.push_back(std::move(news));
}

void AreaNews::FocusChanged(QWidget* now) {
    // News keeps the focus for readers only until the keyboard goes anywhere else. The news
    // that waited for the window is the focus's news once the control that takes the keyboard
    // back has been read: Orca drops the words of a focus that the next one follows before it
    // has read them, so what a player hears first as the window comes back is the news. Focus
    // news, unlike a notification, is never dropped when a new game floods readers with
    // changes.
    m_focused = false;
    if (m_held.empty() || !m_area || !now || now->window() != m_area->window() ||
        !m_area->isActiveWindow())
        return;
    QMetaObject::invokeMethod(
        m_area.data(),
        [this] {
            std::vector<NewsItem> held;
            held.swap(m_held);
            for (NewsItem& news : held) AtFocus(std::move(news));
        },
        Qt::QueuedConnection);
}
