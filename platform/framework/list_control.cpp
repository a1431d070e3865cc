// The list semantics of a drop-down list control on top of QComboBox.
#include "platform/framework/list_control.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

#include "platform/messages.h"

namespace {

QString TextParam(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return QString::fromUtf8(text ? text : "");
}

}  // namespace

int ListControl::Add(const QString& text) {
    Settle();
    int at = count();
    if (m_sorted) {
        // Before the first entry that sorts after it, so equal texts keep the order of adding.
        for (int i = 0; i < count(); ++i) {
            if (QString::compare(itemText(i), text, Qt::CaseInsensitive) > 0) {
                at = i;
                break;
            }
        }
    }
    return Insert(at, text);
}

int ListControl::Insert(int index, const QString& text) {
    if (m_vacated >= 0 && index == m_vacated) {
        // The selection went with the deleted entry, or stays on its own entry, as it would
        // after the removal and the insertion.
        m_vacated = -1;
        m_settle.stop();
        setItemText(index, text);
        ReportRowReplaced(index);
        return index;
    }
    Settle();
    if (index == -1) index = count();
    if (index < 0 || index > count()) return static_cast<int>(CB_ERR);
    const QSignalBlocker quiet(this);
    const int selected = currentIndex();
    insertItem(index, text);
    // The selected entry keeps its selection; an unselected list stays unselected.
    setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    return index;
}

int ListControl::Delete(int index) {
    Settle();
    if (index < 0 || index >= count()) return static_cast<int>(CB_ERR);
    // The list shows no choice from now on when the choice was this entry.
    if (currentIndex() == index) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(-1);
    }
    m_vacated = index;
    // Whatever reads the list in the next turn of the event loop finds the row gone. (A timer
    // of no delay, rather than a posted event: posting wakes the event loop through the kernel.)
    m_settle.start(0, this);
    return count() - 1;
}

void ListControl::Settle() {
    if (m_vacated < 0) return;
    const int index = std::exchange(m_vacated, -1);
    m_settle.stop();
    const QSignalBlocker quiet(this);
    // Never the waiting row: its selection went with the delete, and nothing has chosen it since.
    const int selected = currentIndex();
    removeItem(index);
    setCurrentIndex(index < selected ? selected - 1 : selected);
}

void ListControl::ReportRowReplaced(int index) {
    // Readers know the popup's entries by the objects Qt keeps for its rows: a row removed and
    // inserted gets new ones, and a reader reads the new text from them. Qt drops and shifts
    // those objects when it hears of removed and inserted rows, and its bridge tells readers
    // nothing more of such news.
    if (!QAccessible::isActive()) return;
    // Before anything has asked for the popup (a reader walking the list does) no reader knows
    // its rows. Asking for it here would build it, and from then on each change of the list's
    // state would be told of every entry as well.
    QAbstractItemView* const popup = findChild<QAbstractItemView*>();
    if (!popup) return;
    for (const auto change : {QAccessibleTableModelChangeEvent::RowsRemoved,
                              QAccessibleTableModelChangeEvent::RowsInserted}) {
        QAccessibleTableModelChangeEvent event(popup, change);
        event.setFirstRow(index);
        event.setLastRow(index);
        QAccessible::updateAccessibility(&event);
    }
}

void ListControl::showPopup() {
    Settle();
    QComboBox::showPopup();
}

bool ListControl::event(QEvent* event) {
    const bool settling = event->type() == QEvent::Timer &&
                          static_cast<QTimerEvent*>(event)->timerId() == m_settle.timerId();
    Settle();
    if (settling) return true;
    return QComboBox::event(event);
}

int ListControl::Select(int index) {
    const QSignalBlocker quiet(this);
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return static_cast<int>(CB_ERR);
    }
    setCurrentIndex(index);
    return index;
}

LRESULT ListControl::Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    // Only an insert reaches the deleted entry's row; every other message finds it gone.
    if (message != CB_INSERTSTRING) Settle();
    switch (message) {
        case CB_ADDSTRING:
            return Add(TextParam(lParam));
        case CB_INSERTSTRING:
            return Insert(static_cast<int>(static_cast<std::intptr_t>(wParam)), TextParam(lParam));
        case CB_DELETESTRING:
            return Delete(static_cast<int>(wParam));
        case CB_GETCURSEL:
            return currentIndex() < 0 ? CB_ERR : currentIndex();
        case CB_SETCURSEL:
            return Select(static_cast<int>(static_cast<std::intptr_t>(wParam)));
        case CB_GETCOUNT:
            return count();
        case CB_GETLBTEXTLEN:
        case CB_GETLBTEXT: {
            const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            if (index < 0 || index >= count()) return CB_ERR;
            const QByteArray text = itemText(index).toUtf8();
            if (message == CB_GETLBTEXT)
                std::copy(text.begin(), text.end() + 1, reinterpret_cast<char*>(lParam));
            return text.size();
        }
        default:
            handled = false;
            return 0;
    }
}
