// Exact-pixel probes of the painted board on the real dialog, offscreen.
#include "game/board.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "game/roster.h"
#include "platform/drawing/picture.h"
#include "platform/gdi.h"
#include "res/resource.h"
#include "support/dialog_driver.h"
#include "ui/about_dlg.h"
#include "ui/battle_dlg.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kOrange = 0xFFFF7800;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kUnpainted = 0xFF010203;  // what the grab starts from; nothing draws it

using ShipSprite = CBattleDlg::ShipSprite;

const ShipSprite& SpriteOf(Side side, int index) {
    return CTestBattleDlg::kShipSprites[side == Side::Blue ? index : kBlueShipCount + index];
}

QImage Bitmap(int id) {
    return QImage(QStringLiteral(":/res/bitmaps/%1.bmp").arg(id))
        .convertToFormat(QImage::Format_RGB32);
}

// The picture as a screen of that scale shows it: the bitmap, or the art drawn for 2x or 3x.
QImage Picture(int id, int scale) {
    if (scale == 1) return Bitmap(id);
    return QImage(QStringLiteral(":/res/bitmaps/%1@%2x.png").arg(id).arg(scale))
        .convertToFormat(QImage::Format_RGB32);
}

// Ink of a colour, for probes of where text lies; whether it is exactly its colour is a test of
// its own.
bool RedInk(QRgb p) {
    return qRed(p) > 0 && qGreen(p) == 0 && qBlue(p) == 0;
}
bool YellowInk(QRgb p) {
    return qRed(p) > 0 && qGreen(p) > 0 && qBlue(p) == 0;
}

template <typename Match>
int CountIf(const QImage& image, const QRect& area, Match match) {
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += match(image.pixel(x, y));
    return n;
}

int Count(const QImage& image, QRgb colour, const QRect& area) {
    return CountIf(image, area, [colour](QRgb p) { return p == colour; });
}

const QRect kField(0, 0, kBoardWidth, kBoardHeight);

// The board alone: the panel beside it shows the lists, which the probes change.
QImage Field(const QImage& image) {
    return image.copy(kField);
}

// The bases and repair stations: each picture with its top-left on the board, and the boxes the
// words under the repair stations are written in.
struct StaticPicture {
    int bitmap;
    QPoint at;
};
const StaticPicture kStaticPictures[] = {{IDB_BLUE_BASE, {350, 20}},
                                         {IDB_RED_BASE, {450, 550}},
                                         {IDB_BLUE_REPAIR, {20, 200}},
                                         {IDB_RED_REPAIR, {750, 400}}};
const QRect kWordBoxes[] = {
    {15, 240, 40, 14}, {5, 255, 60, 14}, {750, 440, 40, 14}, {735, 455, 60, 14}};

// Rows of a ship's name that no picture covers: its name, once the picture's copy has ended.
QRect NameArea(const ShipSprite& sprite, QPoint at) {
    const int top = std::max(sprite.name.dy, sprite.picture.dy + sprite.copy.height);
    return QRect(at.x() - 60, at.y() + top, 120, sprite.name.dy + 16 - top);
}

class Board : public CBattleDlgTest {
protected:
    // The client area as the window paints it, at a device pixel ratio.
    QImage Grab(qreal dpr = 1.0) {
        QWidget* client = dlg.GetClientWidget();
        QImage image(client->size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(kUnpainted);
        client->render(&image);
        return image;
    }

    // Only this ship afloat, at (x, y); both lists without selection.
    CShip& Isolate(Side side, int index, int x, int y) {
        DestroyAll();
        CShip& ship = dlg.Ship(side, index);
        ship.damage = 0;
        ship.x = x;
        ship.y = y;
        dlg.m_blueList.SetCurSel(-1);
        dlg.m_redList.SetCurSel(-1);
        return ship;
    }

    CDC& SurfaceOf(Side side, int index) {
        return dlg.ShipSurface(side == Side::Blue ? index : kBlueShipCount + index);
    }

    void DestroyAll() {
        for (const RosterRow& row : Roster()) dlg.Ship(row.side, row.index).damage = 100;
    }
};

// The copy shows the picture for the image's scale, device pixel for device pixel, black beyond
// it; the name below covers the lower rows, so only the rows above the name are compared.
void ExpectPicture(const QImage& image, const ShipSprite& sprite, QPoint at, int scale = 1) {
    const QImage picture = Picture(sprite.bitmap, scale);
    ASSERT_FALSE(picture.isNull()) << sprite.bitmap << " at " << scale << "x";
    const QPoint origin = (at + QPoint(sprite.picture.dx, sprite.picture.dy)) * scale;
    const int rows = std::min(sprite.copy.height, sprite.name.dy - sprite.picture.dy) * scale;
    const int columns = sprite.copy.width * scale;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const QRgb want = picture.rect().contains(x, y) ? picture.pixel(x, y) : kBlack;
            ASSERT_EQ(image.pixel(origin.x() + x, origin.y() + y), want)
                << "picture pixel " << x << "," << y << " at " << scale << "x";
        }
    // Nothing of the picture spills past the copied rectangle.
    for (int y = 0; y < rows; ++y) {
        ASSERT_EQ(image.pixel(origin.x() - 1, origin.y() + y), kBlack);
        ASSERT_EQ(image.pixel(origin.x() + columns, origin.y() + y), kBlack);
    }
}

TEST_F(Board, FieldIsBlackExactlyOverTheBoard) {
    const QImage image = Grab();
    const QPoint field[] = {{0, 599}, {799, 0}, {400, 300}, {250, 420}, {799, 599}, {600, 120}};
    for (QPoint p : field) EXPECT_EQ(image.pixel(p), kBlack) << p.x() << "," << p.y();
    // Beside the board the window's own background shows.
    for (int y : {100, 300, 599}) EXPECT_NE(image.pixel(kBoardWidth, y), kBlack) << y;
}

TEST_F(Board, ZoneFramesLieExactlyOnTheirRectangles) {
    DestroyAll();
    const QImage image = Grab();
    int perimeters = 0;
    for (const GameRect& z : {kBlueBase, kRedBase, kBlueRepair, kRedRepair}) {
        SCOPED_TRACE(testing::Message()
                     << z.left << "," << z.top << "," << z.right << "," << z.bottom);
        for (int x = z.left; x < z.right; ++x)
            for (int y : {z.top, z.bottom - 1})
                ASSERT_EQ(image.pixel(x, y), kOrange) << x << "," << y;
        for (int y = z.top; y < z.bottom; ++y)
            for (int x : {z.left, z.right - 1})
                ASSERT_EQ(image.pixel(x, y), kOrange) << x << "," << y;
        const int w = z.right - z.left, h = z.bottom - z.top;
        perimeters += 2 * w + 2 * (h - 2);
    }
    // Every orange pixel on the field belongs to one of the four outlines.
    EXPECT_EQ(Count(image, kOrange, kField), perimeters);
}

TEST_F(Board, StaticPicturesAndWordsSitInTheirZones) {
    DestroyAll();
    const QImage image = Grab();
    for (const StaticPicture& item : kStaticPictures) {
        const QImage picture = Bitmap(item.bitmap);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(image.pixel(item.at + QPoint(x, y)), picture.pixel(x, y)) << item.bitmap;
    }
    // The four words, in red, with their tops on their points' rows.
    for (const QRect& w : kWordBoxes) {
        SCOPED_TRACE(testing::Message() << w.x() << "," << w.y());
        EXPECT_GT(CountIf(image, w, RedInk), 0);
        EXPECT_GT(CountIf(image, QRect(w.x(), w.y(), w.width(), 6), RedInk), 0);
        EXPECT_EQ(CountIf(image, QRect(w.x() - 2, w.y() - 1, w.width() + 4, 1), RedInk), 0);
        EXPECT_EQ(CountIf(image, w, YellowInk), 0);
    }
}

TEST_F(Board, EachShipShowsItsPictureAtItsCopySize) {
    for (const ShipSprite& sprite : CTestBattleDlg::kShipSprites) {
        SCOPED_TRACE(testing::Message()
                     << (sprite.side == Side::Blue ? "Blue " : "Red ") << sprite.index);
        const QPoint at(401, 303);
        Isolate(sprite.side, sprite.index, at.x(), at.y());
        const QImage image = Grab();
        ExpectPicture(image, sprite, at);
        // Its name is drawn below, in red while it is not selected.
        EXPECT_GT(CountIf(image, NameArea(sprite, at), RedInk), 0);
        EXPECT_EQ(CountIf(image, NameArea(sprite, at), YellowInk), 0);
    }
}

// A ship's picture and name lie inside its movement square, at every pixel ratio: the window
// repaints a ship by repainting its square, and a repaint that misses the square leaves the ship
// out.
TEST_F(Board, EachShipLiesInsideItsSquare) {
    for (const qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << dpr);
        for (const ShipSprite& sprite : CTestBattleDlg::kShipSprites) {
            SCOPED_TRACE(testing::Message()
                         << (sprite.side == Side::Blue ? "Blue " : "Red ") << sprite.index);
            const QPoint at(400, 300);
            CShip& ship = Isolate(sprite.side, sprite.index, at.x(), at.y());
            const int r = ship.moveRange;
            ship.damage = 100;
            const QImage empty = Grab(dpr);
            ship.damage = 0;
            const QImage image = Grab(dpr);
            QRect drawn;  // in board pixels
            for (int y = 0; y < image.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                const auto* before = reinterpret_cast<const QRgb*>(empty.constScanLine(y));
                if (std::equal(row, row + image.width(), before)) continue;
                for (int x = 0; x < image.width(); ++x)
                    if (row[x] != before[x])
                        drawn |= QRect(static_cast<int>(x / dpr), static_cast<int>(y / dpr), 1, 1);
            }
            ASSERT_FALSE(drawn.isEmpty());
            const QRect square(at.x() - r, at.y() - r, 2 * r, 2 * r);
            EXPECT_TRUE(square.contains(drawn)) << "drawn " << drawn.left() << "," << drawn.top()
                                                << " to " << drawn.right() << "," << drawn.bottom();
        }
    }
}

// The copies that are not their picture's size, told by what they cover of Hammer drawn beneath
// (its picture's background is not black): Falcon's 32 x 13 picture is copied 36 x 17, so black
// covers Hammer up to x + 17 and no further; ESS Burke's 60 x 26 picture is copied 60 x 25, so
// Hammer shows where the picture's last row would be.
TEST_F(Board, CopiesLargerOrSmallerThanThePictureCoverExactlyTheirRectangle) {
    struct Case {
        const char* what;
        Side side;
        int index;
        int bitmap;
        QPoint at;
        QPoint origin;  // the copy's top-left
        QPoint hammerAt;
        QRect covered;  // part of the copy over Hammer: the picture, black beyond it
        QRect shows;    // Hammer's, next to the copy
    };
    // clang-format off
    const Case cases[] = {
        {"Falcon, 4 columns wider", Side::Red, 2, IDB_RED_LIGHT_FIGHTER, {400, 300}, {382, 292},
         {410, 300}, {414, 292, 4, 13}, {418, 292, 3, 13}},
        {"ESS Burke, a row shorter", Side::Red, 5, IDB_RED_DESTROYER, {400, 300}, {370, 292},
         {380, 317}, {370, 316, 5, 1}, {370, 317, 5, 1}},
    };
    // clang-format on
    const QImage hammer = Bitmap(IDB_BLUE_BOMBER);
    const QPoint hammerOrigin(-18, -13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Isolate(c.side, c.index, c.at.x(), c.at.y());
        CShip& under = dlg.Ship(Side::Blue, 0);
        under.damage = 0;
        under.x = c.hammerAt.x();
        under.y = c.hammerAt.y();
        const QImage image = Grab();
        const QImage picture = Bitmap(c.bitmap);
        const auto copied = [&](QPoint p) {
            const QPoint q = p - c.origin;
            return picture.rect().contains(q) ? picture.pixel(q) : kBlack;
        };
        const auto beneath = [&](QPoint p) { return hammer.pixel(p - c.hammerAt - hammerOrigin); };
        int telling = 0;  // pixels where a copy of the other size would look different
        for (int y = c.covered.top(); y <= c.covered.bottom(); ++y)
            for (int x = c.covered.left(); x <= c.covered.right(); ++x) {
                ASSERT_EQ(image.pixel(x, y), copied({x, y})) << x << "," << y;
                telling += copied({x, y}) != beneath({x, y});
            }
        for (int y = c.shows.top(); y <= c.shows.bottom(); ++y)
            for (int x = c.shows.left(); x <= c.shows.right(); ++x) {
                ASSERT_EQ(image.pixel(x, y), beneath({x, y})) << x << "," << y;
                telling += copied({x, y}) != beneath({x, y});
            }
        EXPECT_GT(telling, 0);
    }
}

TEST_F(Board, SameTypeShipsDrawFromTheirOwnSurfaces) {
    // Defender and Katana, Washington and Montana, Longsword, Tigershark and Wolfpack, Ranger and
    // Hunter, Burke and Nelson.
    const std::pair<CDC*, CDC*> twins[] = {
        {&SurfaceOf(Side::Blue, 6), &SurfaceOf(Side::Blue, 7)},
        {&SurfaceOf(Side::Blue, 5), &SurfaceOf(Side::Blue, 4)},
        {&SurfaceOf(Side::Blue, 1), &SurfaceOf(Side::Blue, 3)},
        {&SurfaceOf(Side::Blue, 3), &SurfaceOf(Side::Blue, 8)},
        {&SurfaceOf(Side::Red, 0), &SurfaceOf(Side::Red, 1)},
        {&SurfaceOf(Side::Red, 5), &SurfaceOf(Side::Red, 6)},
    };
    for (auto [a, b] : twins) {
        EXPECT_EQ(a->GetPixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  b->GetPixmap().toImage().convertToFormat(QImage::Format_RGB32));
        EXPECT_NE(a->GetPixmap().cacheKey(), b->GetPixmap().cacheKey());
    }
}

// The selected ship of the side to move gets a yellow square and a yellow name; nothing else
// on the board is ever yellow.
TEST_F(Board, MovementSquareOnlyForTheSelectedShipOfTheSideToMove) {
    struct Case {
        const char* what;
        Side side;
        int index;
        bool redToMove;
        int selection;  // in the ship's own list; -1: none
        int damage;
        bool square;
    };
    const Case cases[] = {
        {"Blue to move, selected", Side::Blue, 3, false, 3, 0, true},
        {"Red to move, selected", Side::Red, 2, true, 2, 0, true},
        {"Blue ship while Red moves", Side::Blue, 4, true, 4, 0, false},
        {"Red ship while Blue moves", Side::Red, 6, false, 6, 0, false},
        {"another ship selected", Side::Blue, 1, false, 2, 0, false},
        {"list without selection", Side::Red, 0, true, -1, 0, false},
        {"damage 99", Side::Blue, 6, false, 6, 99, true},
        {"destroyed at 100", Side::Blue, 6, false, 6, 100, false},
        {"destroyed far beyond", Side::Red, 5, true, 5, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at(400, 300);
        CShip& ship = Isolate(c.side, c.index, at.x(), at.y());
        ship.damage = c.damage;
        dlg.Game().m_redToMove = c.redToMove;
        dlg.List(c.side).SetCurSel(c.selection);
        const QImage image = Grab();

        const int r = ship.moveRange;
        const QRect square(at.x() - r, at.y() - r, 2 * r, 2 * r);  // (x - r, y - r, x + r, y + r)
        const QRect name = NameArea(SpriteOf(c.side, c.index), at);
        if (!c.square) {
            EXPECT_EQ(Count(image, kYellow, image.rect()), 0);
            EXPECT_EQ(CountIf(image, name, YellowInk), 0);
            if (!IsDestroyed(c.damage)) {
                EXPECT_GT(CountIf(image, name, RedInk), 0);
            }
            continue;
        }
        for (int i = square.left(); i <= square.right(); ++i)
            for (int j : {square.top(), square.bottom()})
                ASSERT_EQ(image.pixel(i, j), kYellow) << i << "," << j;
        for (int j = square.top(); j <= square.bottom(); ++j)
            for (int i : {square.left(), square.right()})
                ASSERT_EQ(image.pixel(i, j), kYellow) << i << "," << j;
        const int outline = 4 * (2 * r) - 4;
        EXPECT_GT(CountIf(image, name, YellowInk), 0) << "the name is yellow";
        EXPECT_EQ(CountIf(image, name, RedInk), 0);
        const int inside = Count(image, kYellow, square.adjusted(1, 1, -1, -1));
        EXPECT_EQ(Count(image, kYellow, image.rect()), outline + inside) << "one square only";
        EXPECT_EQ(image.pixel(square.right() + 1, at.y()), kBlack);
        EXPECT_EQ(image.pixel(square.left() - 1, at.y()), kBlack);
    }
}

TEST_F(Board, DamageDecidesWhetherAShipIsDrawn) {
    DestroyAll();
    const QImage empty = Field(Grab());
    struct Case {
        int damage;
        bool drawn;
    };
    const Case cases[] = {{0, true},    {99, true},   {INT_MIN, true},
                          {100, false}, {101, false}, {INT_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        const QPoint at(300, 400);
        Isolate(Side::Blue, 0, at.x(), at.y()).damage = c.damage;
        dlg.m_blueList.SetCurSel(0);  // even the selected ship of the side to move
        const QImage image = Grab();
        if (c.drawn)
            ExpectPicture(image, SpriteOf(Side::Blue, 0), at);
        else
            EXPECT_TRUE(Field(image) == empty) << "no picture, square or name";
    }
}

TEST_F(Board, NothingIsClippedToTheField) {
    // Wolfpack near the right edge: its picture and its square run on beside the board.
    const ShipSprite& wolfpack = SpriteOf(Side::Blue, 8);
    const QPoint at(790, 300);
    CShip& ship = Isolate(Side::Blue, 8, at.x(), at.y());
    dlg.m_blueList.SetCurSel(8);
    const QImage image = Grab();
    const QImage picture = Bitmap(wolfpack.bitmap);
    for (int x = kBoardWidth; x < at.x() + wolfpack.picture.dx + wolfpack.copy.width; ++x)
        for (int y = 0; y < 3; ++y) {
            const int px = x - (at.x() + wolfpack.picture.dx);
            ASSERT_EQ(image.pixel(x, at.y() + wolfpack.picture.dy + y), picture.pixel(px, y)) << x;
        }
    EXPECT_EQ(image.pixel(at.x() + ship.moveRange - 1, at.y()), kYellow);
}

// Ships far off the board in any direction draw nothing on it, and nothing wraps round.
TEST_F(Board, FarPositionsDrawNothingOnTheBoard) {
    DestroyAll();
    const QImage empty = Field(Grab());
    for (const QPoint at :
         {QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, 300),
          QPoint(400, INT_MIN), QPoint(INT_MIN + 5, INT_MAX - 5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        Isolate(Side::Red, 5, at.x(), at.y());
        dlg.Game().m_redToMove = true;
        dlg.m_redList.SetCurSel(5);
        EXPECT_TRUE(Field(Grab()) == empty);
    }
}

TEST_F(Board, NewGameRestoresTheStartBoard) {
    const QImage start = Grab();
    dlg.Ship(Side::Blue, 0).damage = 100;
    dlg.Ship(Side::Red, 6).damage = 250;
    ASSERT_FALSE(Grab() == start);
    dlg.OnFileNew();
    EXPECT_TRUE(Grab() == start);
}

TEST_F(Board, EveryNewGameRebuildsExactlyTwentySurfacesWithTheirPictures) {
    struct Surface {
        CDC* dc;
        UINT bitmap;
    };
    std::vector<Surface> surfaces;
    for (std::size_t i = 0; i < std::size(CTestBattleDlg::kStaticItems); ++i)
        surfaces.push_back({&dlg.StaticSurface(i), CTestBattleDlg::kStaticItems[i].bitmap});
    for (std::size_t i = 0; i < std::size(CTestBattleDlg::kShipSprites); ++i)
        surfaces.push_back({&dlg.ShipSurface(i), CTestBattleDlg::kShipSprites[i].bitmap});
    // The fixture's dialog holds the only surfaces in the process.
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE(game);
        if (game > 0) dlg.OnFileNew();
        EXPECT_EQ(CDC::LiveMemoryDCs(), 20);
        for (const Surface& s : surfaces) {
            ASSERT_TRUE(s.dc->IsMemoryDC()) << s.bitmap;
            EXPECT_EQ(s.dc->GetPixmap().toImage().convertToFormat(QImage::Format_RGB32),
                      Bitmap(s.bitmap))
                << s.bitmap;
        }
    }
}

// On a denser screen the board keeps its geometry and shows the art drawn for it: each picture
// fills its 1x rectangle from the 2x or 3x art device pixel for device pixel (not the bitmap
// magnified, whose k x k blocks would each be one colour), a frame line is k device pixels wide,
// and text gets the finer grid.
TEST_F(Board, DenserScreensShowTheArtDrawnForThemInTheSamePlaces) {
    // Of the k x k blocks of a device rectangle, how many hold more than one colour.
    const auto mixedBlocks = [](const QImage& image, const QRect& area, int k) {
        int mixed = 0;
        for (int y = area.top(); y + k <= area.bottom() + 1; y += k)
            for (int x = area.left(); x + k <= area.right() + 1; x += k)
                for (int d = 1; d < k * k; ++d)
                    if (image.pixel(x + d % k, y + d / k) != image.pixel(x, y)) {
                        ++mixed;
                        break;
                    }
        return mixed;
    };
    for (const int k : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << k);
        for (const ShipSprite& sprite : CTestBattleDlg::kShipSprites) {
            SCOPED_TRACE(testing::Message()
                         << (sprite.side == Side::Blue ? "Blue " : "Red ") << sprite.index);
            const QPoint at(401, 303);
            Isolate(sprite.side, sprite.index, at.x(), at.y());
            const QImage image = Grab(k);
            ExpectPicture(image, sprite, at, k);
            const QRect copy((at + QPoint(sprite.picture.dx, sprite.picture.dy)) * k,
                             QSize(sprite.copy.width, sprite.copy.height) * k);
            EXPECT_GT(mixedBlocks(image, copy, k), 0) << "the bitmap magnified";
        }

        DestroyAll();
        const QImage image = Grab(k);
        ASSERT_EQ(image.size(), dlg.GetClientWidget()->size() * k);
        for (const StaticPicture& item : kStaticPictures) {
            const QImage picture = Picture(item.bitmap, k);
            ASSERT_EQ(picture.size(), Bitmap(item.bitmap).size() * k) << item.bitmap;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    ASSERT_EQ(image.pixel(item.at * k + QPoint(x, y)), picture.pixel(x, y))
                        << item.bitmap << " at " << x << "," << y;
            EXPECT_GT(mixedBlocks(image, QRect(item.at * k, picture.size()), k), 0)
                << item.bitmap << ": the bitmap magnified";
        }
        // The Blue base zone's left edge, x = 330 from row 1 to 58, k device pixels wide.
        for (int y = k; y < 59 * k; ++y)
            for (int d = 0; d <= k; ++d)
                ASSERT_EQ(image.pixel(330 * k + d, y) == kOrange, d < k) << y << " +" << d;
        // Text drawn at the device's resolution has edges inside k x k blocks; a magnified
        // low-resolution text would not.
        EXPECT_GT(mixedBlocks(image, QRect(QPoint(5, 240) * k, QSize(60, 30) * k), k), 0);
    }
}

// A window moved to a screen of another ratio shows that screen's art at its next paint, and the
// paint itself reads and scales no picture: they were ready before the window arrived.
TEST_F(Board, AWindowMovedToAnotherScreenShowsThatScreensArtAtTheNextPaint) {
    const QPoint at(401, 303);
    Isolate(Side::Blue, 0, at.x(), at.y());
    QDialog* window = dlg.GetQDialog();
    const struct {
        const char* screen;
        int scale;
    } stops[] = {{"two", 2}, {"three", 3}, {"one", 1}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.screen);
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(stop.screen)) screen = s;
        ASSERT_NE(screen, nullptr) << "the test desktop lacks the screen";
        window->move(screen->geometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->screen() == screen; }));

        const int preparations = ScaledPicture::Preparations();
        const QImage image =
            dlg.GetClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(ScaledPicture::Preparations(), preparations) << "the paint prepared a picture";
        ASSERT_EQ(image.devicePixelRatio(), stop.scale);
        ExpectPicture(image, SpriteOf(Side::Blue, 0), at, stop.scale);
    }
}

// The About box's picture, on a screen of each drawn scale: the art drawn for it, at the 1x
// picture's logical size.
TEST(AboutPicture, ShowsTheArtOfItsScreensRatio) {
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    QDialog* window = about.GetQDialog();
    QLabel* banner = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->pixmap().isNull()) banner = label;
    ASSERT_NE(banner, nullptr);
    for (const char* name : {"two", "three", "one"}) {
        SCOPED_TRACE(name);
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(name))
                window->move(s->geometry().topLeft() + QPoint(20, 20));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->screen()->name() == QLatin1String(name); }));
        const int scale = static_cast<int>(window->devicePixelRatioF());
        const QImage shown = banner->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = Picture(IDB_ABOUT_BANNER, scale);
        ASSERT_EQ(banner->size(), Bitmap(IDB_ABOUT_BANNER).size());
        EXPECT_TRUE(shown.copy(QRect(QPoint(), picture.size())) == picture);
    }
    about.DestroyWindow();
}

// Letters are solid: every pixel of a word or name is either the field or exactly the colour the
// board asks for, never a shade between, at either pixel ratio.
TEST_F(Board, TextInkIsExactlyTheColourAskedFor) {
    // The pixels of a logical rectangle at a pixel ratio: how many are the colour, how many are
    // neither the colour nor the field.
    struct Ink {
        int exact = 0;
        int between = 0;
    };
    const auto inkIn = [](const QImage& image, const QRect& logical, qreal dpr, QRgb colour) {
        const QRect area(logical.topLeft() * dpr, logical.size() * dpr);
        return Ink{CountIf(image, area, [colour](QRgb p) { return p == colour; }),
                   CountIf(image, area, [colour](QRgb p) { return p != colour && p != kBlack; })};
    };
    struct Case {
        const char* what;
        Side side;
        int index;
        bool redToMove;
        bool selected;
        QRgb colour;
    };
    const Case ships[] = {
        {"Longsword", Side::Blue, 1, false, false, kRed},
        {"Longsword selected", Side::Blue, 1, false, true, kYellow},
        {"Diamondcrunch", Side::Red, 3, true, false, kRed},
        {"EBC Moscow selected", Side::Red, 4, true, true, kYellow},
    };
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << dpr);
        DestroyAll();
        const QImage board = Grab(dpr);
        for (const QRect& w : kWordBoxes) {
            SCOPED_TRACE(testing::Message() << "word at " << w.x() << "," << w.y());
            const Ink ink = inkIn(board, w, dpr, kRed);
            EXPECT_GT(ink.exact, 0);
            EXPECT_EQ(ink.between, 0);
        }
        for (const Case& c : ships) {
            SCOPED_TRACE(c.what);
            const QPoint at(400, 300);
            Isolate(c.side, c.index, at.x(), at.y());
            dlg.Game().m_redToMove = c.redToMove;
            if (c.selected) dlg.List(c.side).SetCurSel(c.index);
            const Ink ink =
                inkIn(Grab(dpr), NameArea(SpriteOf(c.side, c.index), at), dpr, c.colour);
            EXPECT_GT(ink.exact, 0);
            EXPECT_EQ(ink.between, 0);
        }
    }
}

TEST_F(Board, MinimisedWindowAlsoDrawsTheIconCentred) {
    CRect client;
    dlg.GetClientRect(&client);
    const QRect icon(QPoint((client.Width() - 32 + 1) / 2, (client.Height() - 32 + 1) / 2),
                     QSize(32, 32));
    QImage expected(32, 32, QImage::Format_RGB32);  // the icon over the black field
    expected.fill(kBlack);
    {
        QPainter p(&expected);
        dlg.OnQueryDragIcon()->paint(&p, QRect(0, 0, 32, 32));
    }
    ASSERT_TRUE(Field(Grab()).copy(icon) != expected) << "the icon only shows when minimised";

    dlg.GetQDialog()->showMinimized();
    QApplication::processEvents();
    if (!dlg.IsIconic()) GTEST_SKIP() << "this platform does not minimise windows";
    const QImage image = Grab();
    EXPECT_TRUE(image.copy(icon) == expected);
    EXPECT_EQ(image.pixel(400, 100), kBlack) << "the board is drawn as well";
}

}  // namespace
