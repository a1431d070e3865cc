// What a sighted keyboard player sees of the board's focus: a band round the board's edge while
// it has the keyboard, nothing of it for a mouse player, and a target that stands out from
// whatever it lies on, at the pixel ratios of ordinary and dense screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>

#include "game/board.h"
#include "support/dialog_driver.h"

namespace {

// The WCAG contrast ratio of two colours, from their relative luminance in sRGB.
double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class BoardFocus : public CBattleDlgTest {
protected:
    QImage Grab(qreal dpr) {
        QWidget* client = dlg.GetClientWidget();
        QImage image(client->size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        client->render(&image);
        return image;
    }
    QImage BoardOf(const QImage& image, qreal dpr) {
        return image.copy(0, 0, std::lround(800 * dpr), std::lround(600 * dpr));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    void FocusBoard() {
        const Side side = dlg.Game().SideToMove();
        dlg.List(side).GetQWidget()->setFocus();
        Press(Qt::Key_Tab, side == Side::Blue ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(dlg.GetQDialog()->focusWidget(), dlg.m_board.GetQWidget());
    }

    // The device pixels of a ring of logical pixels at `d` from the point: a square's border.
    template <typename F>
    static void ForRing(const QImage& image, qreal dpr, CPoint at, int d, F&& f) {
        const int left = std::lround((at.x - d) * dpr), right = std::lround((at.x + d + 1) * dpr);
        const int top = std::lround((at.y - d) * dpr), bottom = std::lround((at.y + d + 1) * dpr);
        const int thick = std::max(1, static_cast<int>(dpr));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (x < left + thick || x >= right - thick || y < top + thick ||
                    y >= bottom - thick)
                    f(image.pixel(x, y));
    }

    // The least contrast that the target's mark keeps against the pixels round it: those just
    // outside its frame and just outside its middle, each against the mark's tone that stands
    // out from it more.
    static double TargetContrast(const QImage& image, qreal dpr, CPoint at) {
        const auto px = [&](int dx, int dy) {
            return image.pixel(static_cast<int>((at.x + dx + 0.5) * dpr),
                               static_cast<int>((at.y + dy + 0.5) * dpr));
        };
        // The tones as drawn: the frame's line and the line beside it outside.
        const QRgb line = px(5, 0), edge = px(6, 0);
        const QRgb middle = px(1, 0), middleEdge = px(2, 0);
        double least = 100;
        ForRing(image, dpr, at, 7, [&](QRgb c) {
            least = std::min(least, std::max(Contrast(line, c), Contrast(edge, c)));
        });
        ForRing(image, dpr, at, 3, [&](QRgb c) {
            least = std::min(least, std::max(Contrast(middle, c), Contrast(middleEdge, c)));
        });
        return least;
    }
};

TEST_F(BoardFocus, TheTargetStandsOutOnEveryBackgroundItCanLieOn) {
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << dpr);
        Recreate();
        const auto check = [&](const std::string& on) {
            SCOPED_TRACE(on);
            const QImage shown = Grab(dpr);
            EXPECT_GE(TargetContrast(shown, dpr, dlg.Target()), 3.0);
        };
        // Each ship's picture, under the target as it starts on the selected ship: Blue's on
        // Blue's turn, then Red's.
        for (const Side side : {Side::Blue, Side::Red}) {
            if (side == Side::Red) PassTurn(Side::Blue);
            for (int i = 0; i < dlg.List(side).GetCount(); ++i) {
                Choose(side, i);
                FocusBoard();
                const CShip& ship = dlg.Ship(side, i);
                ASSERT_EQ(dlg.Target(), (CPoint{ship.x, ship.y}));
                check(dlg.Entries(side)[i]);
            }
        }
        // The bases and stations, and the black field: Red's fighter Ranger set beside the
        // place, the target stepped onto it.
        Choose(Side::Red, 0);
        const CPoint places[] = {{360, 30}, {460, 560}, {32, 210}, {762, 410}, {400, 300}};
        const char* names[] = {"Blue base", "Red base", "Blue repair station", "Red repair station",
                               "the field"};
        for (std::size_t i = 0; i < std::size(places); ++i) {
            const CPoint at = places[i];
            const int side = at.x < 400 ? 1 : -1;
            CShip& ship = dlg.Ship(Side::Red, dlg.List(Side::Red).GetCurSel());
            ship.x = at.x + 30 * side;
            ship.y = at.y;
            FocusBoard();
            Press(Qt::Key_Home);
            for (int step = 0; step < 3; ++step) Press(side > 0 ? Qt::Key_Left : Qt::Key_Right);
            ASSERT_EQ(dlg.Target(), at) << names[i];
            check(names[i]);
        }
    }
}

// The band round the board while it has the keyboard, at ordinary, fractional and dense pixel
// ratios; away from the board, every pixel as a mouse player has always seen it.
TEST_F(BoardFocus, TheBoardShowsItHasTheKeyboardAndNothingElseChanges) {
    for (const qreal dpr : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << dpr);
        Recreate();
        const QImage before = BoardOf(Grab(dpr), dpr);
        FocusBoard();
        const QImage focused = BoardOf(Grab(dpr), dpr);
        // The outermost device pixels all round are the band's; the field inside stays black.
        const int w = focused.width(), h = focused.height();
        const QRgb band = focused.pixel(0, 0);
        EXPECT_GE(Contrast(band, qRgb(0, 0, 0)), 3.0);
        int off = 0;
        for (int x = 0; x < w; ++x)
            off += focused.pixel(x, 0) != band || focused.pixel(x, h - 1) != band;
        for (int y = 0; y < h; ++y)
            off += focused.pixel(0, y) != band || focused.pixel(w - 1, y) != band;
        EXPECT_EQ(off, 0);
        EXPECT_NE(band, qRgb(255, 255, 0));
        EXPECT_NE(band, qRgb(255, 120, 0));
        EXPECT_EQ(focused.pixel(std::lround(400 * dpr), std::lround(300 * dpr)), qRgb(0, 0, 0));
        Press(Qt::Key_Tab);
        EXPECT_TRUE(BoardOf(Grab(dpr), dpr) == before);
    }
}

}  // namespace
