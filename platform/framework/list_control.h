// The Qt widget behind a drop-down list control, with the list semantics the game relies on.
// Private to the dialog layer.
#pragma once

#include <QBasicTimer>
#include <QComboBox>

#include "platform/types.h"

// Qt's combo box selects the first entry added to an empty list and moves the selection when
// the selected entry is removed; a dialog list does neither, so every change from code puts
// the selection back where the list semantics say, with the widget's signals blocked.
//
// A program changes an entry's text by deleting the entry and inserting the new text at the same
// index. The list writes that text over the entry instead: the deleted entry's row stays until
// the next message, and only an insert at its index is let through to it; anything else (another
// message, any event of the widget, the popup opening, the next turn of the event loop) removes
// the row first. Removing and inserting a row costs the model, the popup's view and the widget
// several times what a change of text does, and the entry looks the same either way.
class ListControl : public QComboBox {
public:
    ListControl(QWidget* parent, bool sorted) : QComboBox(parent), m_sorted(sorted) {}

    // Handles one combo-box message; `handled` tells whether it was one.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    int Add(const QString& text);
    int Insert(int index, const QString& text);
    int Delete(int index);
    int Select(int index);

    void showPopup() override;

protected:
    bool event(QEvent* event) override;

private:
    // Removes the deleted entry's row, if one is waiting.
    void Settle();
    // Tells readers' item objects what a removal and an insertion at `index` would have.
    void ReportRowReplaced(int index);

    bool m_sorted;
    int m_vacated = -1;  // the row of an entry deleted, until an insert writes over it
    QBasicTimer m_settle;  // the next turn of the event loop, while a row waits
};
