// The accessibility events of one move: held back, each change once, the news first.
#include "platform/a11y/reader_events.h"

#include "platform/a11y/bus_courier.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A change that waits for the end of the move. Text changes of one object are one change, from
// the text before the first of them to the text at the end; a list's choice is told by its value.
struct Waiting {
    QAccessible::Id id;
    QAccessible::Event type;
    std::uint64_t states;  // which states changed, for a state change
    QString before;        // the whole text before, for a text change
};

struct Sifter {
    int depth = 0;
    QPointer<QWidget> window;  // the window of the move
    std::vector<Waiting> waiting;
    // What readers were last told each list shows: a list that shows it again has no news.
    std::unordered_map<QAccessible::Id, QString> toldValue;
};

Sifter& State() {
    static Sifter sifter;
    return sifter;
}

void Sift(QAccessibleEvent* event);

// On to the platform's bridge, past the sifter; its messages for the event go to the bus together.
void Send(QAccessibleEvent* event) {
    const BusBatch together;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Sift);
}

std::uint64_t Bits(const QAccessible::State& s) {
    std::uint64_t bits = 0;
    static_assert(sizeof(QAccessible::State) <= sizeof bits);
    std::memcpy(&bits, static_cast<const void*>(&s), sizeof s);
    return bits;
}

QAccessible::State FromBits(std::uint64_t bits) {
    QAccessible::State s;
    std::memcpy(static_cast<void*>(&s), &bits, sizeof s);
    return s;
}

bool IsText(QAccessible::Event type) {
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
}

// The kinds of change that wait; everything else the bridge sends or drops as it comes.
bool Waits(QAccessible::Event type) {
    switch (type) {
        case QAccessible::NameChanged:
        case QAccessible::DescriptionChanged:
        case QAccessible::ValueChanged:
        case QAccessible::StateChanged:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
        case QAccessible::ObjectShow:
        case QAccessible::ObjectHide:
        case QAccessible::ObjectReorder:
            return true;
        default:
            return IsText(type);
    }
}

QString WholeText(QAccessibleInterface* iface) {
    QAccessibleTextInterface* text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

// The object's text before the change the event tells of.
QString TextBefore(QAccessibleEvent* event, QAccessibleInterface* iface) {
    const QString now = WholeText(iface);
    if (event->type() == QAccessible::TextUpdated) {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        return now.left(e->changePosition()) + e->textRemoved() +
               now.mid(e->changePosition() + e->textInserted().size());
    }
    if (event->type() == QAccessible::TextInserted) {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        return now.left(e->changePosition()) +
               now.mid(e->changePosition() + e->textInserted().size());
    }
    auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
    return now.left(e->changePosition()) + e->textRemoved() + now.mid(e->changePosition());
}

// Whether the object is a part of `window`: in it, or in a popup of one of its controls (a
// list's entries), but not in a window of its own such as a box.
bool IsPartOf(QAccessibleInterface* iface, const QWidget* window) {
    QWidget* widget = nullptr;
    for (int up = 0; iface && !widget && up < 8; ++up, iface = iface->parent())
        widget = qobject_cast<QWidget*>(iface->object());
    for (; widget; widget = widget->parentWidget()) {
        if (widget == window) return true;
        if (widget->isWindow() && widget->windowType() != Qt::Popup) return false;
    }
    return false;
}

bool IsList(QAccessibleInterface* iface) {
    return iface->role() == QAccessible::ComboBox;
}

// A list's choice goes out only when it shows another entry than readers were told of.
bool ChoiceIsNews(QAccessibleInterface* iface) {
    Sifter& s = State();
    const QString shown = iface->text(QAccessible::Value);
    auto [told, first] = s.toldValue.try_emplace(QAccessible::uniqueId(iface), shown);
    if (first) return true;
    if (told->second == shown) return false;
    told->second = shown;
    return true;
}

void SendWaiting(const Waiting& w) {
    QAccessibleInterface* iface = QAccessible::accessibleInterface(w.id);
    if (!iface || !iface->isValid()) return;
    if (w.type == QAccessible::StateChanged) {
        QAccessibleStateChangeEvent event(iface, FromBits(w.states));
        Send(&event);
    } else if (IsText(w.type)) {
        const QString now = WholeText(iface);
        if (now == w.before) return;
        QAccessibleTextUpdateEvent event(iface, 0, w.before, now);
        Send(&event);
    } else if (w.type == QAccessible::ValueChanged) {
        if (IsList(iface) && !ChoiceIsNews(iface)) return;
        QAccessibleValueChangeEvent event(iface, iface->text(QAccessible::Value));
        Send(&event);
    } else {
        QAccessibleEvent event(iface, w.type);
        Send(&event);
    }
}

// Sends what waits of one object (all of them for id 0), in the order it came.
void SendWaitingOf(QAccessible::Id id) {
    Sifter& s = State();
    std::vector<Waiting> now;
    std::vector<Waiting> later;
    for (Waiting& w : s.waiting) (id == 0 || w.id == id ? now : later).push_back(std::move(w));
    s.waiting = std::move(later);
    const BusBatch together;
    for (const Waiting& w : now) SendWaiting(w);
}

void Hold(QAccessibleEvent* event, QAccessibleInterface* iface) {
    Sifter& s = State();
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    const QAccessible::Event type =
        IsText(event->type()) ? QAccessible::TextUpdated : event->type();
    const std::uint64_t states =
        type == QAccessible::StateChanged
            ? Bits(static_cast<QAccessibleStateChangeEvent*>(event)->changedStates())
            : 0;
    for (const Waiting& w : s.waiting)
        if (w.id == id && w.type == type && w.states == states) return;
    const QString before = type == QAccessible::TextUpdated ? TextBefore(event, iface) : QString();
    s.waiting.push_back({id, type, states, before});
}

void Sift(QAccessibleEvent* event) {
    Sifter& s = State();
    QAccessibleInterface* iface = event->accessibleInterface();

    if (!iface) {
        Send(event);
        return;
    }
    const QAccessible::Event type = event->type();
    // A read-only text's caret and selection are the control's own business: the edit moves
    // them whenever it is written, and readers would announce each.
    if ((type == QAccessible::TextCaretMoved || type == QAccessible::TextSelectionChanged) &&
        iface->textInterface() && iface->state().readOnly)
        return;
    // Nor its changes while it does not have the keyboard: readers ask for a text when they
    // read it (they keep no copy), and each change is two messages to every reader, sent
    // while the move is still being answered.
    if (IsText(type) && iface->role() == QAccessible::EditableText && iface->state().readOnly &&
        !iface->state().focused)
        return;
    if (type == QAccessible::ObjectDestroyed) {
        const QAccessible::Id id = QAccessible::uniqueId(iface);
        std::erase_if(s.waiting, [id](const Waiting& w) { return w.id == id; });
        s.toldValue.erase(id);
        Send(event);
        return;
    }
    if (s.depth == 0 || !s.window) {
        if (type == QAccessible::ValueChanged && IsList(iface) && !ChoiceIsNews(iface)) return;
        Send(event);
        return;
    }
    if (type == QAccessible::ObjectShow && iface->role() == QAccessible::Notification) {
        // The news said beside the focus: at once, before the changes that wait.
        Send(event);
        return;
    }
    if (!IsPartOf(iface, s.window)) {
        // Another window (a box the move brought up) is heard as it comes, after the move so far.
        SendWaitingOf(0);
        Send(event);
        return;
    }
    if (type == QAccessible::Focus) {
        // The news: at once, with the object it comes to in its present state.
        SendWaitingOf(QAccessible::uniqueId(iface));
        Send(event);
        return;
    }
    if (!Waits(type)) {
        Send(event);
        return;
    }
    Hold(event, iface);
}

}  // namespace

void InstallReaderEvents() {
    static const bool installed = [] {
        QAccessible::installUpdateHandler(&Sift);
        SendReaderMessagesOffTheGuiThread();
        return true;
    }();
    (void)installed;
}

ReaderMove::ReaderMove(QWidget* window) {
    Sifter& s = State();
    if (s.depth++ == 0) s.window = window;
}

ReaderMove::~ReaderMove() {
    Sifter& s = State();
    if (--s.depth > 0) return;
    SendWaitingOf(0);
    s.window = nullptr;
}
