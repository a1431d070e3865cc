// What the window's own repaints leave on the screen, against the window painted afresh: a
// refresh repaints only part of the window, and must leave every device pixel as a full repaint
// would, at whole and fractional scale factors alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPaintDevice>
#include <QTest>
#include <QWidget>
#include <string>

#include "support/dialog_driver.h"

namespace {

class Repaint : public CBattleDlgTest {
protected:
    // The window as its backing store holds it, in device pixels: whatever the repaints so far
    // have left there. (The offscreen screen's own grab is in logical pixels, so it would see only
    // part of a scaled window.)
    QImage OnScreen() {
        QCoreApplication::processEvents();
        QPaintDevice* device = dlg.GetQDialog()->backingStore()->paintDevice();
        if (device->devType() != QInternal::Image) return {};
        return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    }

    // Empty when the window shows what a full repaint draws; else where it does not. The full
    // repaint goes into the same backing store, so that at a fractional scale every widget falls
    // on the same device pixels as before. (An update of the window alone would leave its opaque
    // client area as it is.)
    std::string Stale() {
        const QImage screen = OnScreen();
        for (QWidget* w : dlg.GetQDialog()->findChildren<QWidget*>()) w->update();
        dlg.GetQDialog()->update();
        const QImage afresh = OnScreen();
        if (afresh.isNull()) return "the window has no backing store of its own";
        if (screen.size() != afresh.size()) return "the window changed its size";
        int stale = 0;
        QPoint first;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (screen.pixel(x, y) != afresh.pixel(x, y) && stale++ == 0) first = {x, y};
        if (stale == 0) return {};
        return std::to_string(stale) + " stale device pixels, the first at " +
               std::to_string(first.x()) + "," + std::to_string(first.y());
    }

    // Test set-up, not play: a ship put somewhere, and the whole window repainted.
    void Place(Side side, int index, int x, int y) {
        dlg.Ship(side, index).x = x;
        dlg.Ship(side, index).y = y;
        dlg.InvalidateRect(nullptr, TRUE);
        QCoreApplication::processEvents();
    }
};

// Falcon travels up the right edge, where its square reaches under the panel's controls, and
// back and forth the turn shows and hides it there; then a fight, a repair and a win.
TEST_F(Repaint, EveryRefreshLeavesWhatAFullRepaintShows) {
    EXPECT_EQ(Stale(), "") << "at the start";
    Choose(Side::Blue, 3);
    EXPECT_EQ(Stale(), "") << "Blue chooses Tigershark";
    ClickBoard(250, 150);
    EXPECT_EQ(Stale(), "") << "Tigershark moves";
    Choose(Side::Red, 2);
    EXPECT_EQ(Stale(), "") << "Red chooses Falcon";
    for (const int y : {435, 300, 165}) {
        ClickBoard(780, y);
        EXPECT_EQ(Stale(), "") << "Falcon moves up to " << y << ", Blue to move";
        PassTurn(Side::Blue);
        EXPECT_EQ(Stale(), "") << "Blue passes, Falcon's square shows at " << y;
    }
    PassTurn(Side::Red);
    EXPECT_EQ(Stale(), "") << "Red passes, Falcon's square goes from under the panel";

    Place(Side::Red, 1, 400, 300);
    Place(Side::Blue, 7, 400, 310);
    Choose(Side::Blue, 7);
    EXPECT_EQ(Stale(), "") << "Blue chooses UESS Katana, a troop carrier";
    ClickBoard(400, 300);
    ASSERT_GE(dlg.Ship(Side::Red, 1).damage, 100);
    EXPECT_EQ(Stale(), "") << "Katana destroys Hunter; Red's choice moves on to Falcon";
    dlg.Ship(Side::Blue, 0).damage = 100;
    Choose(Side::Red, 3);
    EXPECT_EQ(Stale(), "") << "a refresh shows a ship destroyed since the last one";

    PassTurn(Side::Red);
    Place(Side::Blue, 2, 30, 200);
    dlg.Ship(Side::Blue, 2).damage = 35;
    Choose(Side::Blue, 2);
    ClickBoard(41, 217);
    ASSERT_EQ(dlg.Ship(Side::Blue, 2).damage, 25);
    EXPECT_EQ(Stale(), "") << "Nightstalker is repaired at its station";

    Place(Side::Red, 2, 360, 150);
    Choose(Side::Red, 2);
    CWnd::SetMessageBoxResponder([](const CString&, const CString&, UINT) { return IDYES; });
    ClickBoard(360, 30);
    ASSERT_EQ(dlg.Ship(Side::Red, 2).y, 570) << "a new game";
    EXPECT_EQ(Stale(), "") << "Falcon wins and Yes starts a new game";
}

// Diamondcrunch, whose name is among the longest, at the right edge: its name and, while it is
// the choice, its square's frame show over the panel, and go from there again.
TEST_F(Repaint, ANameAndAFrameOverThePanelLeaveNothingBehind) {
    Place(Side::Red, 3, 785, 300);
    PassTurn(Side::Blue);
    Choose(Side::Red, 3);
    EXPECT_EQ(Stale(), "") << "Diamondcrunch chosen at the edge";
    Choose(Side::Red, 2);
    EXPECT_EQ(Stale(), "") << "Red chooses Falcon";
    Choose(Side::Red, 3);
    ClickBoard(770, 330);
    EXPECT_EQ(Stale(), "") << "Diamondcrunch moves along the edge";
    dlg.Ship(Side::Red, 3).damage = 100;
    PassTurn(Side::Blue);
    EXPECT_EQ(Stale(), "") << "a refresh shows Diamondcrunch destroyed";
}

// The board by keys: the band round its edge as the focus comes and goes, and the target's mark
// as it moves, onto the band at the board's corner and away, and as the turn moves it on.
TEST_F(Repaint, TheBoardsFocusAndTargetLeaveNothingBehind) {
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    };
    dlg.List(Side::Blue).GetQWidget()->setFocus();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(dlg.GetQDialog()->focusWidget(), dlg.m_board.GetQWidget());
    EXPECT_EQ(Stale(), "") << "the board takes the focus";
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* what;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "ten to the right"},
        {Qt::Key_Down, Qt::ShiftModifier, "one down"},
        {Qt::Key_Left, Qt::ControlModifier, "to the board's left edge"},
        {Qt::Key_Up, Qt::ControlModifier, "into the board's corner, on the band"},
        {Qt::Key_Right, Qt::NoModifier, "out of the corner"},
        {Qt::Key_Home, Qt::NoModifier, "back on Hammer"},
        {Qt::Key_Right, Qt::ControlModifier, "to the right edge of Hammer's square"},
        {Qt::Key_Space, Qt::NoModifier, "the move; the target goes on to Ranger"},
        {Qt::Key_Tab, Qt::NoModifier, "the focus leaves the board"},
    };
    for (const auto& step : steps) {
        press(step.key, step.mods);
        EXPECT_EQ(Stale(), "") << step.what;
    }
    EXPECT_NE(dlg.GetQDialog()->focusWidget(), dlg.m_board.GetQWidget());
}

}  // namespace
