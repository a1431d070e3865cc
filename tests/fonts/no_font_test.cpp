// Where no font is usable (no font installed, or a platform without fonts), the game starts,
// paints, plays a move and ends: the board is drawn without its words and names, and one warning
// says why. Run only in such an environment (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "support/dialog_driver.h"

namespace {

int g_fontWarnings = 0;
QtMessageHandler g_next = nullptr;

void CountFontWarnings(QtMsgType type, const QMessageLogContext& context, const QString& m) {
    if (type == QtWarningMsg && m.startsWith(QLatin1String("No usable font"))) ++g_fontWarnings;
    if (g_next) g_next(type, context, m);
}

class NoUsableFont : public CBattleDlgTest {
protected:
    // Listening from before the window is made, whose first paint already meets the font.
    void SetUp() override {
        g_next = qInstallMessageHandler(CountFontWarnings);
        CBattleDlgTest::SetUp();
    }
    void TearDown() override {
        CBattleDlgTest::TearDown();
        qInstallMessageHandler(g_next);
    }

    QImage Paint() {
        QWidget* client = dlg.GetClientWidget();
        QImage image(client->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        client->render(&image);
        return image;
    }
};

// Every pixel of the rectangle is black: the board's field with nothing drawn on it.
bool Bare(const QImage& board, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (board.pixel(x, y) != qRgb(0, 0, 0)) return false;
    return true;
}

TEST_F(NoUsableFont, TheGameStartsPaintsPlaysAMoveAndEnds) {
    // Below the Blue repair station's frame, where its words "Blue" and "Repairs" go; and below
    // Hammer's picture, where its name goes.
    const QRect words(2, 241, 70, 28);
    const QRect hammersName(20, 35, 70, 10);

    const QImage start = Paint();
    EXPECT_TRUE(Bare(start, words));
    EXPECT_TRUE(Bare(start, hammersName));
    // The rest of the board is there: the repair station's orange frame, Hammer's yellow square.
    EXPECT_EQ(start.pixel(1, 200), qRgb(255, 120, 0));
    EXPECT_EQ(start.pixel(149, 60), qRgb(255, 255, 0));

    // Hammer flies from (50, 20) to (100, 60); Red is to move.
    ClickBoard(100, 60);
    EXPECT_EQ(dlg.Ship(Side::Blue, 0).x, 100);
    EXPECT_EQ(dlg.Ship(Side::Blue, 0).y, 60);
    EXPECT_TRUE(dlg.Combo(Side::Red)->isEnabled());
    const QImage after = Paint();
    EXPECT_TRUE(Bare(after, words));
    EXPECT_TRUE(Bare(after, hammersName.translated(50, 40)));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.HasEnded());
    // However many texts and paints met the font.
    EXPECT_EQ(g_fontWarnings, 1);
}

}  // namespace
