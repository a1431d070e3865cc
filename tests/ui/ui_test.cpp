// The main dialog as the players meet it: start state, panel, moves, kills, new games, wins,
// the ways out and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/roster.h"
#include "platform/menu.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "res/templates.h"
#include "support/active_modal.h"
#include "support/dialog_driver.h"
#include "ui/battle_dlg.h"

namespace {

// The figures and their labels are listed together, so a loop over them also catches a label left
// showing without its figure.
constexpr int kTroopControls[] = {IDC_TROOPS, IDC_TROOPS_LABEL, IDC_TROOP_EXPERIENCE,
                                  IDC_TROOP_EXPERIENCE_LABEL};

// Opens a popup of the menu bar and clicks one of its entries, as a player does.
void ChooseFromMenuBar(QMenuBar* bar, int popup, int entry) {
    // Popups and entries are found by position, not by text: the callers here use 0,0 for File >
    // New, 0,2 for File > Exit and 1,0 for Help > About. Reordering the menus makes these numbers
    // click something else.
    QAction* popupAction = bar->actions().at(popup);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popupAction).center());
    QMenu* menu = popupAction->menu();
    // A failed ASSERT returns from this helper only; the calling test goes on and fails at its own
    // later checks.
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(entry)).center());
}

// Adds checks that compare the dialog's controls with the game state behind them. They use EXPECT,
// so one mismatch does not hide the others, and none of them changes the game, so a test may call
// them between moves.
class MainDialog : public CBattleDlgTest {
protected:
    // The turn is held in the game's flag and shown by the lists, so all three are compared:
    // exactly the mover's list may be enabled.
    void ExpectTurn(Side side) {
        EXPECT_EQ(dlg.Game().m_redToMove, side == Side::Red);
        EXPECT_EQ(dlg.List(side).IsWindowEnabled(), TRUE);
        EXPECT_EQ(dlg.List(Enemy(side)).IsWindowEnabled(), FALSE);
    }
    // Expected figures come from the ship as it is now, not from the roster. A test that writes to
    // a ship directly must make the panel refresh, for example by a choice, before calling this.
    void ExpectPanelShows(Side side, int index) {
        // The row is dereferenced without a check, so the index must be one of that side's roster
        // indices.
        const RosterRow& row = *FindRow(side, index);
        const CShip& ship = dlg.Ship(side, index);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dlg.Text(IDC_TYPE), TypeText(row.type));
        EXPECT_EQ(dlg.Text(IDC_DAMAGE), QString::number(ship.damage));
        EXPECT_EQ(dlg.Text(IDC_EXPERIENCE), QString::number(ship.experience));
        EXPECT_EQ(dlg.Text(IDC_MORALE), QString::number(ship.morale));
        // This runs for every type: a ship without troops must have all four controls hidden, and
        // their texts are then not compared.
        for (int id : kTroopControls) EXPECT_EQ(dlg.Shown(id), IsTroopCarrier(row.type)) << id;
        if (IsTroopCarrier(row.type)) {
            EXPECT_EQ(dlg.Text(IDC_TROOPS), QString::number(ship.troops));
            EXPECT_EQ(dlg.Text(IDC_TROOP_EXPERIENCE), QString::number(ship.troopExperience));
        }
    }
    // The opening side is a parameter because it depends on how the game began: File > New gives
    // Blue the first move, while a game started after a win gives it to the loser.
    void ExpectNewGame(Side toMove) {
        EXPECT_EQ(dlg.Entries(Side::Blue), PlainNames(Side::Blue));
        EXPECT_EQ(dlg.Entries(Side::Red), PlainNames(Side::Red));
        EXPECT_EQ(dlg.m_blueList.GetCurSel(), 0);
        EXPECT_EQ(dlg.m_redList.GetCurSel(), 0);
        for (const RosterRow& row : Roster()) {
            EXPECT_EQ(dlg.Ship(row.side, row.index).damage, 0) << row.name;
            EXPECT_EQ(dlg.Ship(row.side, row.index).x, row.x) << row.name;
        }
        ExpectTurn(toMove);
    }
    // Counting, rather than searching for one match, is what reveals an entry added again by a
    // restart.
    int CountSystemMenu(UINT id) {
        CMenu* menu = dlg.GetSystemMenu(FALSE);
        int n = 0;
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) n += menu->GetMenuItemID(i) == id;
        return n;
    }
};

// A ship's name is written in three resources: the roster, the Blue list's added strings and the
// Red list's initialisation data. The lists show what the resources give, so the three agree
// when each list starts with its side's roster names in roster order.
TEST_F(MainDialog, ShipNamesOfTheListResourcesAreTheRosters) {
    const res::DialogTemplate* dialog = res::FindDialog(IDD_BATTLE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // Only the Red list's records are collected, in template order, because the comparison below
    // is of order as well as of names.
    std::vector<std::string> redInit;
    for (const res::DialogInitRecord& record : dialog->init)
        if (record.controlId == IDC_RED_LIST) redInit.push_back(record.text);
    EXPECT_EQ(redInit, PlainNames(Side::Red));
    for (Side side : {Side::Blue, Side::Red}) {
        SCOPED_TRACE(side == Side::Blue ? "Blue" : "Red");
        EXPECT_EQ(dlg.Entries(side), PlainNames(side));
        // The KIA text is a string of its own in the roster, so nothing but this check ties it to
        // the name, as "Ranger" to "Ranger (KIA)".
        for (const RosterRow& row : SideRoster(side))
            EXPECT_EQ(std::string(row.kiaText), std::string(row.name) + " (KIA)");
    }
}

TEST_F(MainDialog, StartsWithBothFleetsListedAndRangerOnThePanel) {
    // Blue's names are spelled out here, so a change to the roster cannot quietly change the
    // expectation along with the list.
    EXPECT_EQ(dlg.Entries(Side::Blue),
              (std::vector<std::string>{"Hammer", "Longsword", "Nightstalker", "Tigershark",
                                        "UESC Montana", "UESC Washington", "UESS Defender",
                                        "UESS Katana", "Wolfpack"}));
    EXPECT_EQ(dlg.Entries(Side::Red), PlainNames(Side::Red));
    EXPECT_EQ(dlg.m_blueList.GetCurSel(), 0);
    EXPECT_EQ(dlg.m_redList.GetCurSel(), 0);
    ExpectTurn(Side::Blue);
    EXPECT_EQ(QApplication::focusWidget(), dlg.m_blueList.GetQWidget());

    // Blue is to move with Hammer, a bomber, selected, yet the panel opens on Red's fighter
    // Ranger. ExpectPanelShows for Blue's entry 0 would therefore fail here; the panel follows the
    // selection only after a choice or a move.
    EXPECT_EQ(dlg.Text(IDC_TYPE), "Fighter");
    EXPECT_EQ(dlg.Text(IDC_DAMAGE), "0");
    EXPECT_EQ(dlg.Text(IDC_EXPERIENCE), "85");
    EXPECT_EQ(dlg.Text(IDC_MORALE), "90");
    for (int id : kTroopControls) EXPECT_FALSE(dlg.Shown(id)) << id;

    EXPECT_EQ(dlg.GetQDialog()->windowTitle(), "Orvane");
    EXPECT_EQ(CountSystemMenu(IDM_ABOUTBOX), 1);
    EXPECT_EQ(CountSystemMenu(0), 1);  // the separator before it
    // The icon shown for the window, and dragged while it is minimised.
    EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), dlg.m_hIcon);
    EXPECT_FALSE(dlg.GetQDialog()->windowIcon().isNull());
}

TEST_F(MainDialog, ChoosingAShipShowsItsFiguresAndTroopsOnlyForCarriers) {
    for (Side side : {Side::Blue, Side::Red}) {
        // A side's ships can be chosen only on its own turn, as the other list is disabled, so
        // Blue has to move before Red's half.
        if (side == Side::Red) PassTurn(Side::Blue);
        ExpectTurn(side);
        // From the last entry round to the one before it, so that every choice is a change.
        const int n = ShipCount(side);
        for (int k = 0; k < n; ++k) {
            // Entry 0 is selected at first. With Blue's nine ships the indices run 8, 0, 1 and so
            // on up to 7.
            const int index = (k + n - 1) % n;
            Choose(side, index);
            ExpectPanelShows(side, index);
        }
    }
}

// The figures are laid out without the shaper from their first change once the window shows:
// the same font as the dialog's otherwise, and the same pixels as the first picture's.
TEST_F(MainDialog, AFigureRewrittenLooksAsTheFirstPictureShowedIt) {
    auto* damage = static_cast<QLineEdit*>(dlg.GetControlWidget(IDC_DAMAGE));
    const auto shot = [damage] {
        QImage image(damage->size(), QImage::Format_RGB32);
        damage->render(&image);
        return image;
    };
    // The pictures can be compared only if they show the same text, so the "0" is asserted both
    // here and after the round trip.
    ASSERT_EQ(damage->text(), "0");
    // Taken before any choice, while the figure has not been rewritten yet.
    const QImage first = shot();
    const QFont before = damage->font();
    // The value goes from 0 to 35 and back, which forces two real rewrites; choosing another
    // undamaged ship would leave the text at "0" throughout.
    dlg.Ship(Side::Blue, 1).damage = 35;
    Choose(Side::Blue, 1);
    ASSERT_EQ(damage->text(), "35");
    Choose(Side::Blue, 0);
    ASSERT_EQ(damage->text(), "0");
    EXPECT_EQ(damage->font().family(), before.family());
    EXPECT_EQ(damage->font().pixelSize(), before.pixelSize());
    EXPECT_EQ(damage->font().letterSpacing(), before.letterSpacing());
    EXPECT_TRUE(shot() == first);
}

TEST_F(MainDialog, AKillReplacesTheEntryInPlaceAndTheTurnPasses) {
    struct Case {
        const char* what;
        int hammerDamage;
        int rangerDamage;
        Side loser;
        int loserIndex;
    };
    // The order matters: the code after the loop relies on the last case leaving Hammer destroyed
    // and Blue to move.
    const Case cases[] = {
        {"the defender loses", 0, 95, Side::Red, 0},
        {"the attacker loses", 95, 0, Side::Blue, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's damage and KIA entry before the ships are set up again.
        dlg.OnFileNew();
        CShip& hammer = dlg.Ship(Side::Blue, 0);
        CShip& ranger = dlg.Ship(Side::Red, 0);
        hammer.damage = c.hammerDamage;
        // Hammer starts at 50,20, so Ranger stands at 70,20 and the click at 60,20 brings Hammer
        // within 10 pixels of it, which starts the fight.
        ranger.x = hammer.x + 20;
        ranger.y = hammer.y;
        ranger.damage = c.rangerDamage;

        ClickBoard(hammer.x + 10, hammer.y);

        std::vector<std::string> expected = PlainNames(c.loser);
        // The text changes but the entry stays, because an entry's position is also its ship's
        // index.
        expected[c.loserIndex] = FindRow(c.loser, c.loserIndex)->kiaText;
        EXPECT_EQ(dlg.Entries(c.loser), expected);
        // The selection steps on from the destroyed ship, here from entry 0 to entry 1.
        EXPECT_EQ(dlg.List(c.loser).GetCurSel(), c.loserIndex + 1);
        EXPECT_EQ(dlg.Entries(Enemy(c.loser)), PlainNames(Enemy(c.loser)));
        // The turn passes to Red in both cases, even when it was Blue's moving ship that was lost.
        ExpectTurn(Side::Red);
        // The panel shows the side to move, not the entry selected after the kill.
        ExpectPanelShows(Side::Red, dlg.m_redList.GetCurSel());

        PassTurn(Side::Red);
        ExpectTurn(Side::Blue);
        ExpectPanelShows(Side::Blue, dlg.m_blueList.GetCurSel());
    }

    // Blue's Hammer is the KIA one now: choosing it and clicking does nothing at all.
    Choose(Side::Blue, 0);
    // A copy, not a reference, so that the comparison after the click covers every field. The
    // click is only 5 pixels away, so distance is not what refuses it.
    const CShip before = dlg.Ship(Side::Blue, 0);
    ClickBoard(before.x + 5, before.y);
    EXPECT_EQ(dlg.Ship(Side::Blue, 0), before);
    ExpectTurn(Side::Blue);
}

TEST_F(MainDialog, TheKeyboardFollowsTheTurnFromListToList) {
    // Disabling the focused list must not strand the keyboard on a panel figure.
    Choose(Side::Blue, 2);
    // Three moves cover the handover in both directions, and Blue's a second time after the focus
    // has come back.
    for (const Side mover : {Side::Blue, Side::Red, Side::Blue}) {
        SCOPED_TRACE(mover == Side::Blue ? "after Blue's move" : "after Red's move");
        PassTurn(mover);
        EXPECT_EQ(QApplication::focusWidget(), dlg.List(Enemy(mover)).GetQWidget());
    }
}

TEST_F(MainDialog, FileNewAfterKillsStartsAfreshWithOneAboutEntry) {
    CShip& ranger = dlg.Ship(Side::Red, 0);
    ranger.x = dlg.Ship(Side::Blue, 0).x + 20;
    ranger.y = dlg.Ship(Side::Blue, 0).y;
    ranger.damage = 95;
    ClickBoard(dlg.Ship(Side::Blue, 0).x + 10, dlg.Ship(Side::Blue, 0).y);
    ASSERT_EQ(dlg.Entries(Side::Red)[0], "Ranger (KIA)");

    ChooseFromMenuBar(static_cast<QMenuBar*>(dlg.GetMenuBarWidget()), 0, 0);  // File > New
    ExpectNewGame(Side::Blue);
    // The same command is now sent as a message instead of through the menu, and often enough for
    // anything added per restart to pile up.
    for (int i = 0; i < 12; ++i) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0));
    ExpectNewGame(Side::Blue);
    EXPECT_EQ(CountSystemMenu(IDM_ABOUTBOX), 1);
    EXPECT_EQ(CountSystemMenu(0), 1);
    // About and its separator make two of the four, so the two other entries must have survived
    // the restarts as well.
    EXPECT_EQ(dlg.GetSystemMenu(FALSE)->GetMenuItemCount(), 4);
}

TEST_F(MainDialog, AWinAsksToPlayAgainAndStartsOverOrEnds) {
    struct Case {
        Side winner;
        QMessageBox::StandardButton answer;
        const char* text;
    };
    // The case answered No comes last because it ends the dialog that all the cases share.
    const Case cases[] = {
        {Side::Blue, QMessageBox::Yes, "Blue wins! Play again?"},
        {Side::Red, QMessageBox::Yes, "Red wins! Play again?"},
        {Side::Blue, QMessageBox::No, "Blue wins! Play again?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The first case leaves Red to move. File > New gives the turn back to Blue, which the
        // PassTurn for a Red win depends on.
        dlg.OnFileNew();
        if (c.winner == Side::Red) PassTurn(Side::Blue);
        // Next to the enemy base, with nobody in reach there.
        CShip& ship = dlg.Ship(c.winner, 0);
        const int goalX = c.winner == Side::Blue ? 460 : 360;
        const int goalY = c.winner == Side::Blue ? 560 : 30;
        ship.x = goalX;
        // The winner starts 50 pixels short of the base, at 460,510 for Blue or 360,80 for Red, so
        // a single move reaches it.
        ship.y = goalY + (c.winner == Side::Blue ? -50 : 50);

        QStringList asked;
        // The answer is arranged before the click, because the click does not return until the
        // modal box has been closed.
        AnswerNextBox(dlg.GetQDialog(), c.answer, [&](QMessageBox& box) {
            asked << box.windowTitle() + "|" + box.text();
            asked << box.button(QMessageBox::Yes)->text() + "|" +
                         box.button(QMessageBox::No)->text();
            // The box is modal: a click on the board meanwhile, though a legal move (out of the
            // base) for the winner still to move, reaches nobody.
            QTest::mouseClick(
                dlg.GetQDialog()->windowHandle(), Qt::LeftButton, {},
                dlg.GetClientWidget()->mapTo(dlg.GetQDialog(), QPoint(goalX + 35, goalY)));
            // Had the stray click been played, Blue's winner would now be at 495,560 instead of
            // 460,560. It is sent to the window handle so that Qt's modal blocking applies to it,
            // as it does to a real click.
            asked << QStringLiteral("winner at %1,%2").arg(ship.x).arg(ship.y);
        });
        ClickBoard(goalX, goalY);

        EXPECT_EQ(asked, (QStringList{QStringLiteral("Play again?|") + c.text, "&Yes|&No",
                                      QStringLiteral("winner at %1,%2").arg(goalX).arg(goalY)}));
        if (c.answer == QMessageBox::Yes) {
            // The new game opens with the losing side to move, and the keyboard is on its list.
            ExpectNewGame(Enemy(c.winner));
            EXPECT_FALSE(dlg.HasEnded());
            EXPECT_EQ(dlg.GetQDialog()->focusWidget(), dlg.List(Enemy(c.winner)).GetQWidget());
        } else {
            // Declining ends with IDOK, the result of File > Exit, not with the IDCANCEL of Esc.
            EXPECT_TRUE(dlg.HasEnded());
            EXPECT_EQ(dlg.GetResult(), IDOK);
        }
    }
}

TEST(MainDialogModal, EveryWayOutEndsTheDialogWithoutAnotherWindow) {
    struct Case {
        const char* what;
        std::function<void(CTestBattleDlg&)> act;
        int result;
    };
    const Case cases[] = {
        {"File > Exit",
         [](CTestBattleDlg& d) {
             ChooseFromMenuBar(static_cast<QMenuBar*>(d.GetMenuBarWidget()), 0, 2);
         },
         IDOK},
        {"Enter",
         [](CTestBattleDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
         IDOK},
        {"Esc",
         [](CTestBattleDlg&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         IDCANCEL},
        {"the close box", [](CTestBattleDlg& d) { d.GetQDialog()->close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a dialog of its own, since DoModal runs it to its end.
        CTestBattleDlg dlg;
        QObject context;
        // The shot is queued first and fires inside DoModal's event loop, when the dialog is
        // already the active modal window. The context object drops a shot that has not fired by
        // the end of the pass, as the lambda refers to locals.
        QTimer::singleShot(0, &context, [&] {
            ASSERT_EQ(ActiveModal(), dlg.GetQDialog());
            c.act(dlg);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        // A question or any other window opened on the way out would still be visible here.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << c.what;
    }
}

TEST_F(MainDialog, AboutFromHelpAndFromTheSystemMenuShowsTheSameBoxAndChangesNothing) {
    // Red to move with entry 3 selected differs from a new game on both counts, so an About box
    // that restarted the game would be noticed.
    PassTurn(Side::Blue);
    Choose(Side::Red, 3);
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"Help > About",
         [&] { ChooseFromMenuBar(static_cast<QMenuBar*>(dlg.GetMenuBarWidget()), 1, 0); }},
        {"system menu",
         [&] {
             QTest::mouseClick(dlg.GetSystemMenuButton(), Qt::LeftButton);
             QMenu* menu = dlg.GetSystemMenu(FALSE)->GetQMenu();
             ASSERT_TRUE(menu->isVisible());
             // About is the last entry of the system menu, so it is found from the end.
             QTest::mouseClick(menu, Qt::LeftButton, {},
                               menu->actionGeometry(menu->actions().last()).center());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList seen;
        // Queued before the box is opened, because opening it blocks until OK is clicked in here.
        QTimer::singleShot(0, dlg.GetQDialog(), [&] {
            auto* box = qobject_cast<QDialog*>(ActiveModal());
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box, dlg.GetQDialog());
            seen << box->windowTitle();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                // A picture has no text to compare, so its size stands for it in the list.
                if (!label->pixmap().isNull()) {
                    seen << QStringLiteral("picture %1x%2")
                                .arg(label->pixmap().width())
                                .arg(label->pixmap().height());
                } else {
                    seen << label->text();
                }
            }
            QPushButton* ok = box->findChild<QPushButton*>();
            ASSERT_NE(ok, nullptr);
            seen << ok->text();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        c.open();
        // Both routes are held to this one list, order included, which is what makes it the same
        // box. If no box opened, the list would be empty and the check would fail.
        EXPECT_EQ(seen, (QStringList{"About Orvane", "Orvane Version 1.1",
                                     "Copyright (C) 2026 the Orvane developers", "picture 200x100",
                                     "OK"}));
        EXPECT_FALSE(dlg.HasEnded());
        ExpectTurn(Side::Red);
        EXPECT_EQ(dlg.m_redList.GetCurSel(), 3);
        ExpectPanelShows(Side::Red, 3);
    }
}

}  // namespace
