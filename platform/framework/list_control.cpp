// The list semantics of a drop-down list control on top of QComboBox.
#include "platform/framework/list_control.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/messages.h"

namespace {

QString TextParam(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return QString::fromUtf8(text ? text : "");
}

}  // namespace

int ListControl::Add(const QString& text) {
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
    if (index < 0 || index >= count()) return static_cast<int>(CB_ERR);
    const QSignalBlocker quiet(this);
    const int selected = currentIndex();
    removeItem(index);
    setCurrentIndex(selected == index ? -1 : (index < selected ? selected - 1 : selected));
    return count();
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
