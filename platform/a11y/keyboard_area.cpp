// The keyboard area: its widget, its keys and focus as messages, and what readers find in it.
#include "platform/keyboard_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/a11y/area_news.h"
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

// One thing on the board as readers find it.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(AreaWidget* area, CKeyboardArea::Part part);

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
    // The parts are pictures on the board.
    QAccessible::Role role() const override { return QAccessible::Graphic; }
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
        // Nor does it paint: what shows is the dialog's painting beneath, so Qt need not send it
        // paint events, nor repaint all it covers when it takes or loses the focus (the dialog
        // repaints the focus it draws itself).
        setUpdatesEnabled(false);
        QObject::connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { m_news.FocusChanged(now); });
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

    AreaNews& News() { return m_news; }

    // The parts in order, then the latest news.
    int Count() const {
        Refresh();
        return static_cast<int>(m_parts.size() + (m_news.Latest() ? 1 : 0));
    }
    QAccessibleInterface* At(int index) const {
        Refresh();
        if (index < 0) return nullptr;
        if (static_cast<std::size_t>(index) < m_parts.size())
            return m_parts[static_cast<std::size_t>(index)];
        return index == static_cast<int>(m_parts.size()) ? m_news.Latest() : nullptr;
    }
    // Only one object has the focus for readers: the latest news, from when it is said until
    // the keyboard moves; else the control that has the keyboard.
    bool NewsHasFocus() const { return m_news.HasFocus(); }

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
                now.push_back(Register(std::move(part)));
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
    PartAccessible* Register(CKeyboardArea::Part part) const {
        auto* iface = new PartAccessible(const_cast<AreaWidget*>(this), std::move(part));
        QAccessible::registerAccessibleInterface(iface);
        return iface;
    }
    void Forget() {
        for (QAccessibleInterface* part : m_parts)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
        m_parts.clear();
    }

    CDialog& m_dialog;
    std::function<std::vector<CKeyboardArea::Part>()> m_source;
    mutable bool m_stale = true;
    bool m_refreshDue = false;
    mutable std::vector<PartAccessible*> m_parts;
    AreaNews m_news{this};
};

// Readers call the area by its name and description alone: Orca says no role word for a
// client area, where a canvas would be "canvas" each time the keyboard comes, a word a player
// can do nothing with.
class AreaAccessible : public QAccessibleWidget {
public:
    explicit AreaAccessible(AreaWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}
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

PartAccessible::PartAccessible(AreaWidget* area, CKeyboardArea::Part part)
    : m_area(area), m_part(std::move(part)) {}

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

BOOL CKeyboardArea::Announce(const char* text, const CRect& where, Say say) {
    AreaWidget* area = WidgetOf(m_widget);
    if (!area) return FALSE;
    NewsItem news{QString::fromUtf8(text ? text : ""),
                  QRect(where.left, where.top, where.Width(), where.Height())};
    if (!area->isActiveWindow()) {
        if (say == Say::WhileFocused) return FALSE;
        area->News().Hold(std::move(news));
    } else if (say == Say::BeforeFocusMoves) {
        area->News().Beside(std::move(news));
    } else if (say == Say::Anywhere || area->hasFocus()) {
        area->News().AtFocus(std::move(news));
    } else {
        return FALSE;
    }
    return TRUE;
}
