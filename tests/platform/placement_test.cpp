// Where a window's frame goes in a work area, and the scale at which a window that would not fit
// is shown.
#include <gtest/gtest.h>

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

#include "platform/desktop/placement.h"

namespace {

// openbox's frame round a fixed-size window: a 20-line title bar and 1-pixel borders.
const QMargins kOpenbox(1, 20, 1, 1);
const QSize kWindow(932, 623);

TEST(Placement, AFrameMovesOnlyAsFarAsItMustToLieInTheWorkArea) {
    const QRect area(0, 0, 1280, 720);
    struct Case {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{164, 40, 934, 644}, {164, 40}},     // inside: stays
        {{164, -11, 934, 644}, {164, 0}},     // title bar above the top: down to it
        {{400, 100, 934, 644}, {346, 76}},    // past the right and bottom edges: back in
        {{-20, 10, 934, 644}, {0, 10}},       // left of the screen
        {{-100, -50, 1400, 800}, {-120, 0}},  // too large: right edge and top
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceInWorkArea(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
    // A work area that does not start at the screen's corner (a panel on the top or the left).
    EXPECT_EQ(PlaceInWorkArea({0, 0, 934, 644}, {60, 30, 1220, 690}), QPoint(60, 30));
}

TEST(Placement, AWindowThatDoesNotFitIsShownAtTheLargestScaleThatDoes) {
    struct Case {
        QSize area;
        qreal scale;
        qreal expected;  // 0: smaller than the screen's, as large as fits
    } cases[] = {
        {{1920, 1080}, 1.0, 1.0},  {{1280, 720}, 1.0, 1.0},  {{1920, 1080}, 1.25, 1.25},
        {{1366, 768}, 1.25, 0},    {{1280, 720}, 1.25, 0},   {{1280, 1024}, 16.0, 0},
        {{1024, 600}, 1.0, 0},     {{800, 600}, 1.25, 0},    {{1920, 1080}, 0.5, 0.5},
        // Never below the smallest, whether the screen or the scale asked for is too small.
        {{200, 150}, 1.0, kSmallestShownScale},   {{1920, 1080}, 0.1, kSmallestShownScale},
    };
    for (const Case& c : cases) {
        const qreal s = ScaleThatFits(kWindow, kOpenbox, c.area, c.scale, kSmallestShownScale);
        if (c.expected > 0) {
            EXPECT_EQ(s, c.expected) << c.area.width() << "x" << c.area.height() << "@" << c.scale;
            continue;
        }
        // The whole frame fits at the scale chosen, with its rounding and a place's error...
        const auto frameAt = [&](qreal scale) {
            return QSize(static_cast<int>(std::lround(kWindow.width() * scale)) + 2,
                         static_cast<int>(std::lround(kWindow.height() * scale)) + 21);
        };
        EXPECT_LT(s, c.scale);
        EXPECT_LE(frameAt(s).height() + 2, c.area.height()) << "@" << s;
        EXPECT_LE(frameAt(s).width() + 2, c.area.width()) << "@" << s;
        // ...and a hundredth more would not.
        const QSize larger = frameAt(s + 0.01);
        EXPECT_TRUE(larger.width() > c.area.width() || larger.height() > c.area.height())
            << c.area.width() << "x" << c.area.height() << "@" << s;
    }
}

}  // namespace
