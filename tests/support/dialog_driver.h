// Driving the real main dialog in tests: its controls and game within reach, and the players'
// actions as real Qt mouse and key events.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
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
#include "platform/cstring.h"
#include "ui/battle_dlg.h"

// Readable failures for the controls' texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// The main dialog with the members tests read opened up.
class CTestBattleDlg : public CBattleDlg {
public:
    using CBattleDlg::m_blueList;
    using CBattleDlg::m_hIcon;
    using CBattleDlg::m_redList;

    CComboBox& List(Side side) { return side == Side::Blue ? m_blueList : m_redList; }
    CShip& Ship(Side side, int index) { return *Game().FindShip(side, index); }
    std::vector<std::string> Entries(Side side) {
        std::vector<std::string> out;
        CString text;
        for (int i = 0; i < List(side).GetCount(); ++i) {
            List(side).GetLBText(i, text);
            out.push_back(text.GetString());
        }
        return out;
    }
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

// A dialog made and shown without the modal loop for each test, and gone after it.
class CBattleDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create());
        dlg.GetQDialog()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.GetQDialog()));
    }
    void TearDown() override {
        CWnd::SetMessageBoxResponder({});
        dlg.DestroyWindow();
    }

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

    CTestBattleDlg dlg;
};
