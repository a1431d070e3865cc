// The Qt widget behind a drop-down list control, with the list semantics the game relies on.
// Private to the dialog layer.
#pragma once

#include <QComboBox>

#include "platform/types.h"

// Qt's combo box selects the first entry added to an empty list and moves the selection when
// the selected entry is removed; a dialog list does neither, so every change from code puts
// the selection back where the list semantics say, with the widget's signals blocked.
class ListControl : public QComboBox {
public:
    ListControl(QWidget* parent, bool sorted) : QComboBox(parent), m_sorted(sorted) {}

    // Handles one combo-box message; `handled` tells whether it was one.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    int Add(const QString& text);
    int Insert(int index, const QString& text);
    int Delete(int index);
    int Select(int index);

private:
    bool m_sorted;
};
