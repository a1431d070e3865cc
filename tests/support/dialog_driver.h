// Driving the real main dialog in tests: its controls and game within reach, and the players'
// actions as real Qt mouse and key events.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "game/roster.h"
#include "platform/controls.h"
#include "support/created_dialog.h"
#include "ui/battle_dlg.h"

// Readable failures for the controls' texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// The main dialog with what the tests read opened up: its lists, its icon, its sprite surfaces
// and the tables of the board items.
class CTestBattleDlg : public CBattleDlg {
public:
    using CBattleDlg::kShipSprites;
    using CBattleDlg::kStaticItems;
    using CBattleDlg::m_blueList;
    using CBattleDlg::m_board;
    using CBattleDlg::m_hIcon;
    using CBattleDlg::m_redList;
    using CBattleDlg::ShipSurface;
    using CBattleDlg::StaticSurface;

    CComboBox& List(Side side) { return side == Side::Blue ? m_blueList : m_redList; }
    QComboBox* Combo(Side side) { return static_cast<QComboBox*>(List(side).GetQWidget()); }
    CShip& Ship(Side side, int index) { return *Game().FindShip(side, index); }
    std::vector<std::string> Entries(Side side) { return ListEntries(List(side)); }
    // The text a panel label or figure shows.
    QString Text(int id) {
        QWidget* w = GetControlWidget(id);
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        return static_cast<QLineEdit*>(w)->text();
    }
    bool Shown(int id) { return !GetControlWidget(id)->isHidden(); }
};

inline std::vector<std::string> PlainNames(Side side) {
    std::vector<std::string> out;
    for (const RosterRow& row : SideRoster(side)) out.push_back(row.name);
    return out;
}

// The main dialog made and shown without the modal loop for each test, and the players' actions.
class CBattleDlgTest : public CreatedDialogTest<CTestBattleDlg> {
protected:
    void ClickBoard(int x, int y) {
        QTest::mouseClick(dlg.GetClientWidget(), Qt::LeftButton, {}, QPoint(x, y));
    }
    // A move of length zero: the ship stays, the turn passes.
    void PassTurn(Side side) {
        const CShip& ship = dlg.Ship(side, dlg.List(side).GetCurSel());
        ClickBoard(ship.x, ship.y);
    }
    // The player picks an entry with the keyboard, as far down or up as it takes.
    void Choose(Side side, int index) {
        dlg.List(side).GetQWidget()->setFocus();
        while (dlg.List(side).GetCurSel() != index) {
            const bool down = dlg.List(side).GetCurSel() < index;
            QTest::keyClick(QApplication::focusWidget(), down ? Qt::Key_Down : Qt::Key_Up);
        }
    }
};
