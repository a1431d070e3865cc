// The keyboard area: its widget, its keys and focus as messages, and what readers find in it.
#include "platform/keyboard_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/a11y/control_accessible.h"
#include "platform/desktop/zoom.h"
#include "platform/dialog.h"
#include "platform/a11y/reader_events.h"
#include "platform/framework/widget_role.h"

namespace {

// The keys a handler may ask for, as the layer's key codes; 0 for others.
UINT KeyCode(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_F1:
            return VK_F1;
        case Qt::Key_Question:
            return '?';
        default:
            break;
    }
    if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return static_cast<UINT>('A' + (event->key() - Qt::Key_A));
    return 0;
}

class AreaWidget;

// One thing inside the area as readers find it: a part, or a piece of news.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(AreaWidget* area, CKeyboardArea::Part part, bool news);

    bool isValid() const override { return !m_area.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QString::fromUtf8(m_part.name.GetString());
        if (t == QAccessible::Description) return QString::fromUtf8(m_part.description.GetString());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    // News is read as a list's items are when the focus comes to them, by its words alone; the
    // parts are pictures on the board.
    QAccessible::Role role() const override {
        return m_news ? QAccessible::ListItem : QAccessible::Graphic;
    }
    QAccessible::State state() const override;

    int Key() const { return m_part.key; }
    // The same thing, changed: readers keep this object. Whether its name changed.
    bool Update(CKeyboardArea::Part part) {
        const bool renamed = part.name != m_part.name;
        m_part = std::move(part);
        return renamed;
    }

private:
    QPointer<AreaWidget> m_area;
    CKeyboardArea::Part m_part;
    bool m_news;
};

// Readers forget an object only when told that it is gone; then it goes.
void Remove(QAccessibleInterface* iface) {
    QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

class AreaWidget : public QWidget, public WidgetRole {
public:
    AreaWidget(CDialog& dialog, QWidget* client) : QWidget(client), m_dialog(dialog) {
        setFocusPolicy(Qt::TabFocus);
        // Clicks go through to the client area beneath: a click is the dialog's, never the
        // area's.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt tells the application of a focus change after the control's focus-in and before it
        // tells readers: the news that waited goes first. Other news keeps the focus for readers
        // only until the keyboard goes anywhere else.
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            m_newsFocused = false;
            if (m_held.empty() || !now || now->window() != window() || !isActiveWindow()) return;
            std::vector<CKeyboardArea::Part> held;
            held.swap(m_held);
            for (CKeyboardArea::Part& news : held) Announce(std::move(news));
        });
    }
    ~AreaWidget() override {
        // The base's destructor gives the focus away, which Qt announces: by then this class's
        // members are gone, so the watch on focus changes goes first.
        QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
        Forget();
    }

    // The player's own Tab brings the keyboard here, never a disabled control handing it on;
    // readers find the area's description where CWnd keeps it.
    bool TakesFocusOnlyByTab() const override { return true; }
    bool ReadsLayerDescription() const override { return true; }

    void SetSource(std::function<std::vector<CKeyboardArea::Part>()> source) {
        m_source = std::move(source);
        m_stale = true;
    }
    void PartsChanged() {
        m_stale = true;
        // A reader that has looked is told soon of what went and came, not only when it looks
        // again; after the input at hand, so that the news of a move comes first.
        if (m_parts.empty() || m_refreshDue) return;
        m_refreshDue = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refreshDue = false;
                Refresh();
            },
            Qt::QueuedConnection);
    }

    void Announce(CKeyboardArea::Part news) {
        // A focus that does not move is no news to Orca, so each piece of news is a new object.
        // Orca also takes a new object for the one it has just read, and stays silent, when the
        // two share role, name and place on the screen: the same words again (a key pressed
        // twice, a summary that has not changed) would go unheard. So each piece of news covers
        // its place or that place one pixel smaller, in turn, and never the place of the one
        // before.
        if (m_smaller) {
            news.rect.right = std::max(news.rect.left, news.rect.right - 1);
            news.rect.bottom = std::max(news.rect.top, news.rect.bottom - 1);
        }
        m_smaller = !m_smaller;
        m_news.push_back(Register(std::move(news), true));
        m_newsFocused = true;
        QAccessibleEvent focus(m_news.back(), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        // The earlier ones stay a while: a reader that lags behind a quick player still asks
        // about each piece of news it was told of, and one that has gone would be dropped. Then
        // readers are told it is gone, after the news.
        while (m_news.size() > kKeptNews) {
            Remove(m_news.front());
            m_news.pop_front();
        }
    }
    // News while a box of the window's own has the keyboard: readers would drop it (it comes
    // from a window that is not active), so it waits until the window has the keyboard again,
    // and is said before the control that takes the focus there.
    void Hold(CKeyboardArea::Part news) { m_held.push_back(std::move(news)); }

    // The parts in order, then the latest news.
    int Count() const {
        Refresh();
        return static_cast<int>(m_parts.size() + (m_news.empty() ? 0 : 1));
    }
    QAccessibleInterface* At(int index) const {
        Refresh();
        if (index < 0) return nullptr;
        if (static_cast<std::size_t>(index) < m_parts.size())
            return m_parts[static_cast<std::size_t>(index)];
        return index == static_cast<int>(m_parts.size()) && !m_news.empty() ? m_news.back()
                                                                            : nullptr;
    }
    // Only one object has the focus for readers: the latest news, from when it is said until
    // the keyboard moves; else the control that has the keyboard.
    bool HasFocusedNews(const QAccessibleInterface* part) const {
        return m_newsFocused && !m_news.empty() && m_news.back() == part;
    }
    bool NewsHasFocus() const { return m_newsFocused && !m_news.empty(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const ReaderMove move(window());
        const UINT key = KeyCode(event);
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // Alt belongs to the menus.
        if (key != 0 && !(mods & Qt::AltModifier)) {
            const LPARAM flags = ((mods & Qt::ShiftModifier) ? MK_SHIFT : 0) |
                                 ((mods & Qt::ControlModifier) ? MK_CONTROL : 0);
            if (m_dialog.SendMessage(WM_KEYDOWN, key, flags) != 0) {
                event->accept();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        m_dialog.SendMessage(WM_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        m_dialog.SendMessage(WM_KILLFOCUS);
    }

private:
    // Built when a reader looks, not at every change: most players have no reader. A part keeps
    // its object while its key stays, so that a reader that walks the board after every move
    // finds the objects it knows; one that goes is reported gone, and readers let it go.
    void Refresh() const {
        if (!m_stale) return;
        m_stale = false;
        const bool looked = !m_parts.empty();
        std::unordered_map<int, PartAccessible*> before;
        for (PartAccessible* part : m_parts) before.emplace(part->Key(), part);
        std::vector<PartAccessible*> now;
        std::vector<PartAccessible*> renamed;
        std::vector<PartAccessible*> added;
        std::vector<CKeyboardArea::Part> parts;
        if (m_source) parts = m_source();
        for (CKeyboardArea::Part& part : parts) {
            if (auto kept = before.find(part.key); kept != before.end()) {
                PartAccessible* iface = kept->second;
                before.erase(kept);
                if (iface->Update(std::move(part))) renamed.push_back(iface);
                now.push_back(iface);
            } else {
                now.push_back(Register(std::move(part), false));
                added.push_back(now.back());
            }
        }
        m_parts = std::move(now);
        for (auto& [key, gone] : before) Remove(gone);
        if (!looked) return;
        for (PartAccessible* iface : added) {
            QAccessibleEvent came(iface, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&came);
        }
        for (PartAccessible* iface : renamed) {
            QAccessibleEvent name(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&name);
        }
    }
    PartAccessible* Register(CKeyboardArea::Part part, bool news) const {
        auto* iface = new PartAccessible(const_cast<AreaWidget*>(this), std::move(part), news);
        QAccessible::registerAccessibleInterface(iface);
        return iface;
    }
    void Forget() {
        for (QAccessibleInterface* part : m_parts)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
        for (QAccessibleInterface* part : m_news)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
        m_parts.clear();
        m_news.clear();
    }

    CDialog& m_dialog;
    std::function<std::vector<CKeyboardArea::Part>()> m_source;
    mutable bool m_stale = true;
    bool m_refreshDue = false;
    mutable std::vector<PartAccessible*> m_parts;
    std::deque<QAccessibleInterface*> m_news;
    bool m_newsFocused = false;
    static constexpr std::size_t kKeptNews = 8;
    bool m_smaller = false;  // whether the next piece of news stands one pixel smaller
    std::vector<CKeyboardArea::Part> m_held;
};

class AreaAccessible : public QAccessibleWidget {
public:
    explicit AreaAccessible(AreaWidget* area) : QAccessibleWidget(area, QAccessible::Canvas) {}
    int childCount() const override { return Area()->Count(); }
    QAccessibleInterface* child(int index) const override { return Area()->At(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < Area()->Count(); ++i)
            if (Area()->At(i) == child) return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Area()->NewsHasFocus()) s.focused = false;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return ReaderDescription(widget());
        return QAccessibleWidget::text(t);
    }

private:
    AreaWidget* Area() const { return static_cast<AreaWidget*>(widget()); }
};

PartAccessible::PartAccessible(AreaWidget* area, CKeyboardArea::Part part, bool news)
    : m_area(area), m_part(std::move(part)), m_news(news) {}

QAccessibleInterface* PartAccessible::parent() const {
    return m_area ? QAccessible::queryAccessibleInterface(m_area.data()) : nullptr;
}

QRect PartAccessible::rect() const {
    if (!m_area || !m_area->parentWidget()) return {};
    const CRect& r = m_part.rect;
    const QWidget* client = m_area->parentWidget();
    const QRect shown = Zoomed(QRect(r.left, r.top, r.Width(), r.Height()));
    return QRect(client->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State PartAccessible::state() const {
    QAccessible::State s;
    s.readOnly = true;
    s.focusable = m_news;
    s.focused = m_news && m_area && m_area->HasFocusedNews(this);
    s.invisible = !m_area || !m_area->isVisible();
    return s;
}

QAccessibleInterface* AreaFactory(const QString&, QObject* object) {
    if (auto* area = dynamic_cast<AreaWidget*>(object)) return new AreaAccessible(area);
    return nullptr;
}

AreaWidget* WidgetOf(QWidget* widget) {
    return dynamic_cast<AreaWidget*>(widget);
}

}  // namespace

struct CKeyboardArea::Watch {
    QMetaObject::Connection connection;
};

CKeyboardArea::CKeyboardArea() : m_gone(std::make_unique<Watch>()) {}

CKeyboardArea::~CKeyboardArea() {
    QObject::disconnect(m_gone->connection);
}

BOOL CKeyboardArea::Create(CDialog& dialog, const CRect& rect) {
    QWidget* client = dialog.GetClientWidget();
    if (!client) return FALSE;
    static const bool installed = [] {
        QAccessible::installFactory(&AreaFactory);
        return true;
    }();
    (void)installed;
    QObject::disconnect(m_gone->connection);
    auto* area = new AreaWidget(dialog, client);
    area->setGeometry(Zoomed(QRect(rect.left, rect.top, rect.Width(), rect.Height())));
    area->show();
    m_widget = area;
    m_gone->connection =
        QObject::connect(area, &QObject::destroyed, [this] { m_widget = nullptr; });
    return TRUE;
}

void CKeyboardArea::SetPartsSource(std::function<std::vector<Part>()> source) {
    if (AreaWidget* area = WidgetOf(m_widget)) area->SetSource(std::move(source));
}

void CKeyboardArea::PartsChanged() {
    if (AreaWidget* area = WidgetOf(m_widget)) area->PartsChanged();
}

BOOL CKeyboardArea::Announce(const char* text, const CRect& where, bool anywhere) {
    AreaWidget* area = WidgetOf(m_widget);
    if (!area) return FALSE;
    Part news{CString(text), CString(), where};
    if (area->hasFocus() || (anywhere && area->isActiveWindow())) {
        area->Announce(std::move(news));
    } else if (anywhere) {
        area->Hold(std::move(news));
    } else {
        return FALSE;
    }
    return TRUE;
}
