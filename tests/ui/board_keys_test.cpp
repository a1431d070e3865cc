// The board by keyboard on the real dialog: reached by Tab and never by a click, the target and
// its keys, a commit that is exactly the click, the target drawn only while the board has the
// focus, and the board's parts as readers find them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <string>

#include "game/narration.h"
#include "res/resource.h"
#include "support/dialog_driver.h"

namespace {

constexpr QRgb kTarget = qRgb(0, 255, 255);

class BoardKeys : public CBattleDlgTest {
protected:
    QWidget* BoardWidget() { return dlg.m_board.GetQWidget(); }
    QWidget* Focus() { return dlg.GetQDialog()->focusWidget(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    void FocusBoard() {
        // From the list of the side to move, one key: Shift+Tab from Blue's, Tab from Red's.
        const Side side = dlg.Game().SideToMove();
        dlg.List(side).GetQWidget()->setFocus();
        Press(Qt::Key_Tab, side == Side::Blue ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(Focus(), BoardWidget());
    }
    QImage Grab() {
        QWidget* client = dlg.GetClientWidget();
        QImage image(client->size(), QImage::Format_RGB32);
        client->render(&image);
        return image;
    }
    static int Count(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) n += image.pixel(x, y) == colour;
        return n;
    }
    static QImage BoardOf(const QImage& image) { return image.copy(0, 0, 800, 600); }
    // What readers last heard from the board: its latest news, after its parts.
    QString Heard() {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(BoardWidget());
        const int n = board ? board->childCount() : 0;
        QAccessibleInterface* last = n > 0 ? board->child(n - 1) : nullptr;
        return last && last->role() == QAccessible::ListItem ? last->text(QAccessible::Name)
                                                             : QString();
    }
};

TEST_F(BoardKeys, TheBoardTakesTheFocusFromTabOnlyNeverFromAClick) {
    EXPECT_EQ(Focus(), dlg.List(Side::Blue).GetQWidget());
    // A click moves Hammer; the focus goes with the turn to Red's list, not to the board.
    ClickBoard(60, 40);
    EXPECT_EQ(Focus(), dlg.List(Side::Red).GetQWidget());
    // A click with the focus on a figure leaves it there.
    dlg.GetControlWidget(IDC_DAMAGE)->setFocus();
    PassTurn(Side::Red);
    EXPECT_EQ(Focus(), dlg.GetControlWidget(IDC_DAMAGE));
    // One key from the list of the side to move, both ways round.
    FocusBoard();
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), dlg.List(Side::Blue).GetQWidget());
    // A click on the board while the list has the focus keeps it on the list.
    ClickBoard(70, 50);
    EXPECT_NE(Focus(), BoardWidget());
    EXPECT_EQ(dlg.Game().SideToMove(), Side::Red);
    FocusBoard();
    // A click while the board has the focus keeps it there.
    PassTurn(Side::Red);
    EXPECT_EQ(Focus(), BoardWidget());
}

TEST_F(BoardKeys, TheTargetMovesInsideTheSquareAndTheBoard) {
    FocusBoard();
    EXPECT_EQ(dlg.Target(), (CPoint{50, 20}));  // on Hammer
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        CPoint at;
    };
    const Step steps[] = {
        {Qt::Key_Right, {}, {60, 20}},
        {Qt::Key_Right, Qt::ShiftModifier, {61, 20}},
        {Qt::Key_Down, Qt::ControlModifier, {61, 120}},  // the square's bottom edge
        {Qt::Key_Down, {}, {61, 120}},
        {Qt::Key_Left, Qt::ControlModifier, {0, 120}},   // the board's left edge
        {Qt::Key_Up, Qt::ControlModifier, {0, 0}},
        {Qt::Key_Home, {}, {50, 20}},
        {Qt::Key_Right, Qt::ControlModifier, {150, 20}},
    };
    for (const Step& step : steps) {
        Press(step.key, step.mods);
        EXPECT_EQ(dlg.Target(), step.at) << step.key;
    }
    // Nothing in reach of Hammer: a jump leaves the target where it is.
    Press(Qt::Key_E);
    EXPECT_EQ(dlg.Target(), (CPoint{150, 20}));
    // Another choice puts the target on that ship.
    dlg.List(Side::Blue).GetQWidget()->setFocus();
    Press(Qt::Key_Down);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(dlg.Target(), (CPoint{95, 140}));  // Longsword
}

TEST_F(BoardKeys, JumpKeysReachTheEnemiesTheStationAndTheBase) {
    CShip& katana = dlg.Ship(Side::Blue, 7);  // at 25, 170, reach 90
    dlg.Ship(Side::Red, 2).x = 100;           // Falcon
    dlg.Ship(Side::Red, 2).y = 100;
    dlg.Ship(Side::Red, 0).x = 60;  // Ranger
    dlg.Ship(Side::Red, 0).y = 200;
    Choose(Side::Blue, 7);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), BoardWidget());
    Press(Qt::Key_E);
    EXPECT_EQ(dlg.Target(), (CPoint{60, 200}));  // the nearest enemy first
    Press(Qt::Key_E);
    EXPECT_EQ(dlg.Target(), (CPoint{100, 100}));
    Press(Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(dlg.Target(), (CPoint{60, 200}));
    Press(Qt::Key_R);
    EXPECT_EQ(dlg.Target(), (CPoint{32, 210}));
    Press(Qt::Key_PageDown);  // all the points in turn, after the one the target is on
    EXPECT_EQ(dlg.Target(), (CPoint{60, 200}));
    Press(Qt::Key_PageUp);
    EXPECT_EQ(dlg.Target(), (CPoint{32, 210}));
    // The commit repairs nothing here (no damage) but moves Katana onto the station.
    Press(Qt::Key_Space);
    EXPECT_EQ(katana.x, 32);
    EXPECT_EQ(katana.y, 210);
}

TEST_F(BoardKeys, SpaceAndEnterCommitExactlyTheClickAndEscStillEnds) {
    FocusBoard();
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    const CShip byKeys = dlg.Ship(Side::Blue, 0);
    const std::vector<std::string> listsByKeys = dlg.Entries(Side::Blue);
    EXPECT_EQ(dlg.Game().SideToMove(), Side::Red);
    EXPECT_EQ(Focus(), BoardWidget());
    // Enter commits on the board too: Ranger's move of length zero.
    Press(Qt::Key_Return);
    EXPECT_FALSE(dlg.HasEnded());
    EXPECT_EQ(dlg.Game().SideToMove(), Side::Blue);
    // Away from the board the target is gone: the screen is the one the same move by a click
    // leaves.
    Press(Qt::Key_Tab);
    const QImage afterKeys = BoardOf(Grab());

    Recreate();
    ClickBoard(70, 30);
    PassTurn(Side::Red);
    EXPECT_EQ(dlg.Ship(Side::Blue, 0), byKeys);
    EXPECT_EQ(dlg.Entries(Side::Blue), listsByKeys);
    EXPECT_TRUE(BoardOf(Grab()) == afterKeys);

    FocusBoard();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

TEST_F(BoardKeys, TheTargetIsDrawnOnlyWhileTheBoardHasTheFocus) {
    const QImage start = Grab();
    EXPECT_EQ(Count(start, kTarget), 0);
    FocusBoard();
    QImage shown = Grab();
    EXPECT_GT(Count(shown, kTarget), 0);
    // Its mark: an 11-pixel frame round the point and a 3-pixel one at its middle.
    EXPECT_EQ(shown.pixel(50 - 5, 20 - 5), kTarget);
    EXPECT_EQ(shown.pixel(50 + 5, 20 + 5), kTarget);
    EXPECT_EQ(shown.pixel(50 + 1, 20), kTarget);
    Press(Qt::Key_Right);
    shown = Grab();
    EXPECT_EQ(shown.pixel(60 + 5, 20 + 5), kTarget);
    EXPECT_NE(shown.pixel(50 - 5, 20 - 5), kTarget);
    Press(Qt::Key_Tab);
    EXPECT_TRUE(BoardOf(Grab()) == BoardOf(start));
}

TEST_F(BoardKeys, TheKeysForWordsSayThePositionTheFleetsThePointAndTheKeys) {
    FocusBoard();
    const RosterRow* hammer = FindRow(Side::Blue, 0);
    Press(Qt::Key_Right);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::string words;
    } keys[] = {
        {Qt::Key_S, {}, DescribePosition(dlg.Game(), hammer)},
        {Qt::Key_F, {}, DescribeFleet(dlg.Game(), hammer, Side::Blue)},
        {Qt::Key_F, Qt::ShiftModifier, DescribeFleet(dlg.Game(), hammer, Side::Red)},
        {Qt::Key_P, {}, "Target at 60, 20, 10 right of Hammer. Hammer at 50, 20."},
        {Qt::Key_F1, {}, DescribeKeys()},
        {Qt::Key_Question, Qt::ShiftModifier, DescribeKeys()},
    };
    for (const auto& k : keys) {
        Press(Qt::Key_L);  // other words between, so each key's own are the latest
        Press(k.key, k.mods);
        EXPECT_EQ(Heard().toStdString(), k.words) << k.key;
    }
    EXPECT_EQ(dlg.Game().SideToMove(), Side::Blue);  // none of them is a move
}

TEST_F(BoardKeys, TheBoardsPartsAreOnTheAccessibilityTree) {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(BoardWidget());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->text(QAccessible::Name), "Board");
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < board->childCount(); ++i)
            out << board->child(i)->text(QAccessible::Name);
        return out;
    };
    // The target, the four zones, and the sixteen ships afloat in drawing order.
    QStringList expected{"Target", "Blue base", "Red base", "Blue repair station",
                         "Red repair station"};
    for (const RosterRow& row : Roster()) expected << row.name;
    EXPECT_EQ(names(), expected);
    QAccessibleInterface* hammer = board->child(5);
    EXPECT_EQ(hammer->text(QAccessible::Description), "Blue bomber, at A1");
    EXPECT_EQ(board->child(3)->text(QAccessible::Description), "from A2 to A3");  // Blue repair
    const QPoint origin = dlg.GetClientWidget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(hammer->rect(), QRect(origin + QPoint(50 - 18, 20 - 13), QSize(36, 27)));
    EXPECT_EQ(hammer->parent(), board);

    // A ship destroyed is no part of the board any more.
    dlg.Ship(Side::Blue, 0).damage = 100;
    Choose(Side::Blue, 1);
    expected.removeOne("Hammer");
    EXPECT_EQ(names(), expected);
}

}  // namespace
