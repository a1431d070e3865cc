// The main window on a screen smaller than itself: it keeps its size, and the player can still
// reach its title bar and both lists.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "game/board.h"
#include "support/dialog_driver.h"

namespace {

using SmallScreen = CBattleDlgTest;

QRect OnScreen(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

TEST_F(SmallScreen, TheTitleBarAndBothListsAreOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(800, 600)) << "the test's screen";
    ASSERT_EQ(dlg.GetClientWidget()->size(), QSize(932, 600)) << "the board keeps its size";

    EXPECT_GE(dlg.GetQDialog()->frameGeometry().top(), screen.top())
        << "the title bar is above the screen";
    // The whole panel, right of the board, is on the screen with both lists. (Where the title
    // bar's buttons end is the window manager's to say: the end-to-end suite looks at those.)
    const QRect client = OnScreen(dlg.GetClientWidget());
    EXPECT_GE(client.left() + kBoardWidth + 1, screen.left()) << "the panel is left of the screen";
    EXPECT_LE(client.right(), screen.right()) << "the panel is right of the screen";
    for (const Side side : {Side::Blue, Side::Red}) {
        const QRect list = OnScreen(dlg.List(side).GetQWidget());
        EXPECT_TRUE(screen.contains(list)) << (side == Side::Blue ? "Blue" : "Red") << " list at "
                                           << list.x() << "," << list.y();
    }
}

}  // namespace
