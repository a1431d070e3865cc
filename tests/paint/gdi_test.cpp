// The drawing calls on a QImage: picture copies, frames, fills, text placement, icons and DC life.
// The program runs on a desktop of screens of pixel ratios 1, 1.5, 2 and 3.
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <climits>
#include <set>

#include "platform/drawing/picture.h"

namespace {

constexpr UINT kFixture = 9001;  // 5 x 3, every pixel its own colour
const QColor kPaper(255, 255, 255);
const QColor kOrange(255, 120, 0);

QImage Paper(int w, int h, qreal dpr = 1.0, int dpi = 96) {
    QImage image(int(w * dpr), int(h * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(kPaper);
    return image;
}

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

QImage Fixture() {
    return QImage(QStringLiteral(":/res/bitmaps/9001.bmp"));
}

// A memory DC holding the fixture picture.
struct Surface {
    Surface() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.LoadBitmap(kFixture);
        dc.SelectObject(&bitmap);
        bitmap.DeleteObject();
    }
    CBitmap bitmap;
    CDC dc;
};

// Draws on an image through the seam for the length of one scope.
struct Canvas {
    explicit Canvas(QImage& image) : painter(&image) { dc.AttachPainter(&painter); }
    ~Canvas() { dc.DetachPainter(); }
    QPainter painter;
    CDC dc;
};

TEST(BitBlt, CopiesThePictureAndLeavesBlackBeyondIt) {
    struct Case {
        const char* what;
        int w, h;
    };
    const Case cases[] = {
        {"own size", 5, 3},
        {"wider and taller", 8, 5},
        {"part of it", 3, 2},
    };
    const QImage picture = Fixture();
    ASSERT_EQ(picture.size(), QSize(5, 3));
    Surface s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image = Paper(20, 20);
        {
            Canvas canvas(image);
            EXPECT_TRUE(canvas.dc.BitBlt(4, 6, c.w, c.h, &s.dc, 0, 0, SRCCOPY));
        }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const int px = x - 4, py = y - 6;
                QColor want = kPaper;
                if (px >= 0 && py >= 0 && px < c.w && py < c.h)
                    want = px < 5 && py < 3 ? picture.pixelColor(px, py) : QColor(Qt::black);
                ASSERT_EQ(At(image, x, y), want) << "at " << x << "," << y;
            }
    }
}

TEST(BitBlt, DrawsNothingWithoutAPicture) {
    CDC empty;     // no DC at all
    CDC unloaded;  // a DC whose picture could not be loaded
    unloaded.CreateCompatibleDC(nullptr);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(1));
    unloaded.SelectObject(&missing);
    QImage image = Paper(10, 10);
    {
        Canvas canvas(image);
        canvas.dc.BitBlt(0, 0, 10, 10, &empty, 0, 0, SRCCOPY);
        canvas.dc.BitBlt(0, 0, 10, 10, &unloaded, 0, 0, SRCCOPY);
        canvas.dc.BitBlt(0, 0, 10, 10, nullptr, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(image, Paper(10, 10));
}

QImage Art(UINT id, int scale) {
    return QImage(QStringLiteral(":/res/bitmaps/%1@%2x.png").arg(id).arg(scale))
        .convertToFormat(QImage::Format_RGB32);
}

// On a denser screen a copy fills the same logical rectangle from the art drawn for the screen's
// ratio, device pixel for device pixel: cropped where the copy is smaller, black beyond the
// picture where it is larger, never blended.
TEST(BitBlt, CopiesTheArtDrawnForTheRatio) {
    struct Case {
        const char* what;
        int scale;
        int w, h;  // logical size of the copy
    };
    const Case cases[] = {
        {"2x, own size", 2, 5, 3},
        {"3x, own size", 3, 5, 3},
        {"2x, wider and taller", 2, 7, 4},
        {"3x, part of it", 3, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage art = Art(kFixture, c.scale);
        ASSERT_EQ(art.size(), QSize(5, 3) * c.scale);
        Surface s;
        QImage image = Paper(12, 8, c.scale);
        {
            Canvas canvas(image);
            canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform);  // the DC must undo it
            EXPECT_TRUE(canvas.dc.BitBlt(2, 3, c.w, c.h, &s.dc, 0, 0, SRCCOPY));
        }
        const QRect copy(QPoint(2, 3) * c.scale, QSize(c.w, c.h) * c.scale);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QPoint p = QPoint(x, y) - copy.topLeft();
                QColor want = kPaper;
                if (copy.contains(x, y))
                    want = art.rect().contains(p) ? art.pixelColor(p) : QColor(Qt::black);
                ASSERT_EQ(At(image, x, y), want) << "at " << x << "," << y;
            }
    }
}

// Between the drawn scales the next finer art is scaled down once, when the picture is loaded on
// a desktop with a screen of that ratio; the paint copies that picture and prepares nothing
// itself. Where no art of the right size exists, or at a ratio no screen has, a bitmap pixel
// becomes a block of device pixels, never a blend.
TEST(BitBlt, OtherRatiosAndMissingArt) {
    const QImage bitmap = Fixture();
    const auto coloursOf = [](const QImage& picture) {
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
        return colours;
    };
    struct Case {
        const char* what;
        UINT id;
        qreal ratio;
        std::set<QRgb> colours;  // what the copy may show
        bool blocks;             // bitmap pixels as whole blocks
    };
    const Case cases[] = {
        {"1.5: the 2x art scaled down", kFixture, 1.5,
         coloursOf(Art(kFixture, 2).scaled(8, 5, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
         false},
        {"2, art of the wrong size", 9002, 2.0, coloursOf(bitmap), true},
        {"3, no art", 9002, 3.0, coloursOf(bitmap), true},
        {"2.5, on no screen", kFixture, 2.5, coloursOf(bitmap), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmap bitmapObject;
        ASSERT_TRUE(bitmapObject.LoadBitmap(c.id));
        CDC source;
        source.CreateCompatibleDC(nullptr);
        source.SelectObject(&bitmapObject);

        QImage image = Paper(12, 8, c.ratio);
        const int preparations = ScaledPicture::Preparations();
        {
            Canvas canvas(image);
            canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform);
            canvas.dc.BitBlt(2, 2, 5, 3, &source, 0, 0, SRCCOPY);
        }
        EXPECT_EQ(ScaledPicture::Preparations(), preparations) << "the paint prepared a picture";
        const int x0 = int(2 * c.ratio), y0 = int(2 * c.ratio);
        const int x1 = int(7 * c.ratio), y1 = int(5 * c.ratio);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ASSERT_TRUE(c.colours.count(image.pixel(x, y)))
                    << "not the picture at " << x << "," << y;
        if (!c.blocks) continue;
        const int k = static_cast<int>(c.ratio);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                for (int d = 0; d < k * k; ++d)
                    ASSERT_EQ(image.pixel(k * (2 + x) + d % k, k * (2 + y) + d / k),
                              bitmap.pixel(x, y));
    }
}

TEST(FrameRect, DrawsOnePixelInsideTheRectangle) {
    CBrush orange;
    orange.CreateSolidBrush(RGB(255, 120, 0));
    QImage image = Paper(16, 16);
    {
        Canvas canvas(image);
        canvas.dc.FrameRect(CRect{2, 3, 10, 8}, &orange);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 3 && y < 8;
            const bool edge = inside && (x == 2 || x == 9 || y == 3 || y == 7);
            ASSERT_EQ(At(image, x, y), edge ? kOrange : kPaper) << "at " << x << "," << y;
        }
}

TEST(FrameRect, DrawsNothingForAnEmptyRectangle) {
    CBrush orange;
    orange.CreateSolidBrush(RGB(255, 120, 0));
    QImage image = Paper(10, 10);
    {
        Canvas canvas(image);
        canvas.dc.FrameRect(CRect{5, 2, 5, 8}, &orange);
        canvas.dc.FrameRect(CRect{2, 6, 8, 3}, &orange);
    }
    EXPECT_EQ(image, Paper(10, 10));
}

// Coordinates at the ends of the int range draw exactly what of them lies on the device.
TEST(DrawingCalls, HandleCoordinatesAtTheEndsOfTheIntRange) {
    Surface s;
    CBrush orange;
    orange.CreateSolidBrush(RGB(255, 120, 0));
    QImage image = Paper(10, 10);
    {
        Canvas canvas(image);
        for (int far : {INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1}) {
            canvas.dc.BitBlt(far, far, 60, 25, &s.dc, 0, 0, SRCCOPY);
            canvas.dc.BitBlt(far, 0, INT_MAX, INT_MAX, &s.dc, 0, 0, SRCCOPY);
            canvas.dc.FillSolidRect(far, far, INT_MAX, 1, RGB(1, 2, 3));
            canvas.dc.TextOut(far, 0, "Hammer");
            canvas.dc.TextOut(0, far, CPreparedText("Hammer"));
        }
        canvas.dc.FrameRect(CRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &orange);
        canvas.dc.FrameRect(CRect{INT_MIN, 4, INT_MAX, 7}, &orange);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(image, x, y), y == 4 || y == 6 ? kOrange : kPaper) << x << "," << y;
}

// Plain and prepared text land on the same pixels, at every pixel ratio and screen resolution,
// with the text's top-left at the point; on a surface narrower than the text too.
TEST(TextOut, PlainAndPreparedTextDrawTheSamePixelsBelowAndRightOfThePoint) {
    const char* word = "Repairs";
    struct Case {
        qreal dpr;
        int dpi;
        int width;
    };
    for (const Case c : {Case{1.0, 96, 80}, Case{1.5, 96, 80}, Case{2.0, 96, 80},
                         Case{1.0, 120, 80}, Case{1.0, 96, 20}, Case{2.0, 96, 20}}) {
        SCOPED_TRACE(testing::Message() << c.dpr << " " << c.dpi << " " << c.width);
        const CPreparedText prepared(word);
        const qreal dpr = c.dpr;
        QImage viaPlain = Paper(c.width, 40, dpr, c.dpi);
        QImage viaPrepared = Paper(c.width, 40, dpr, c.dpi);
        for (QImage* image : {&viaPlain, &viaPrepared}) {
            Canvas canvas(*image);
            canvas.dc.SetTextColor(RGB(255, 0, 0));
            canvas.dc.SetBkMode(TRANSPARENT);
            if (image == &viaPlain)
                canvas.dc.TextOut(10, 12, word);
            else
                canvas.dc.TextOut(10, 12, prepared);
        }
        EXPECT_EQ(viaPlain, viaPrepared);

        QRect ink;
        for (int y = 0; y < viaPlain.height(); ++y)
            for (int x = 0; x < viaPlain.width(); ++x)
                if (At(viaPlain, x, y) != kPaper) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), int(10 * dpr));
        EXPECT_GE(ink.top(), int(12 * dpr));
        EXPECT_LE(ink.top(), int((12 + QFontMetrics(DefaultDCFont()).ascent() / 2) * dpr))
            << "hangs too low";
    }
}

// A DC writes in its own font, whatever font the painter was left with, and its letters are solid:
// every pixel is either the paper or exactly the text colour, plain or prepared, at ratios 1 and 2.
TEST(TextOut, WritesSolidLettersInTheDCsOwnFont) {
    const char* word = "Repairs";
    const CPreparedText prepared(word);
    const QColor red(255, 0, 0);
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "pixel ratio " << dpr);
        // What the DC's font gives, drawn by hand.
        QImage expected = Paper(80, 30, dpr);
        {
            QPainter p(&expected);
            p.setFont(DefaultDCFont());
            p.setPen(red);
            p.drawText(QPointF(5, 5 + p.fontMetrics().ascent()), word);
        }
        for (const bool viaPrepared : {false, true}) {
            SCOPED_TRACE(viaPrepared ? "prepared" : "plain");
            QImage image = Paper(80, 30, dpr);
            {
                Canvas canvas(image);
                QFont smooth(QStringLiteral("DejaVu Serif"));  // antialiased, and unlike the DC's
                smooth.setPixelSize(20);
                canvas.painter.setFont(smooth);
                canvas.dc.SetTextColor(RGB(255, 0, 0));
                canvas.dc.SetBkMode(TRANSPARENT);
                if (viaPrepared)
                    canvas.dc.TextOut(5, 5, prepared);
                else
                    canvas.dc.TextOut(5, 5, word);
            }
            int ink = 0, between = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = At(image, x, y);
                    ink += c == red;
                    between += c != red && c != kPaper;
                }
            EXPECT_GT(ink, 0);
            EXPECT_EQ(between, 0);
            EXPECT_EQ(image, expected);
        }
    }
}

// The prepared text follows the colour of each draw, though it renders each colour only once.
TEST(TextOut, PreparedTextTakesTheCurrentColour) {
    const CPreparedText prepared("Hammer");
    for (COLORREF colour : {RGB(255, 0, 0), RGB(255, 255, 0), RGB(255, 0, 0)}) {
        QImage image = Paper(80, 30);
        image.fill(Qt::black);
        {
            Canvas canvas(image);
            canvas.dc.SetTextColor(colour);
            canvas.dc.TextOut(5, 5, prepared);
        }
        int full = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) {
                const QColor c = At(image, x, y);
                ASSERT_EQ(c.blue(), 0);
                if (c == QColor(Qt::black)) continue;
                ASSERT_EQ(c.green() > 0, GetGValue(colour) > 0);
                full += c == QColor(GetRValue(colour), GetGValue(colour), 0);
            }
        EXPECT_GT(full, 0);
    }
}

TEST(DrawIcon, DrawsTheIconAtItsSystemSize) {
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    QPixmap green(32, 32);
    green.fill(Qt::green);
    const QIcon icon(green);
    QImage image = Paper(50, 50);
    {
        Canvas canvas(image);
        EXPECT_TRUE(canvas.dc.DrawIcon(-15, 10, &icon));
        EXPECT_FALSE(canvas.dc.DrawIcon(0, 0, nullptr));
    }
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const bool on = x < 17 && y >= 10 && y < 42;
            ASSERT_EQ(At(image, x, y), on ? QColor(Qt::green) : kPaper) << x << "," << y;
        }
}

TEST(MemoryDC, KeepsItsPictureAfterTheBitmapIsEmptiedAndIsCountedWhileItLives) {
    const int before = CDC::LiveMemoryDCs();
    {
        Surface s;
        EXPECT_TRUE(s.bitmap.IsNull());
        EXPECT_EQ(s.dc.GetPixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  Fixture().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(CDC::LiveMemoryDCs(), before + 1);
        s.dc.CreateCompatibleDC(nullptr);  // recreating replaces, never adds
        EXPECT_EQ(CDC::LiveMemoryDCs(), before + 1);
        EXPECT_TRUE(s.dc.GetPixmap().isNull());
        EXPECT_TRUE(s.dc.DeleteDC());
        EXPECT_FALSE(s.dc.DeleteDC());
        EXPECT_FALSE(s.dc.HasDC());
        EXPECT_EQ(CDC::LiveMemoryDCs(), before);
        s.dc.CreateCompatibleDC(nullptr);
    }
    EXPECT_EQ(CDC::LiveMemoryDCs(), before);  // the destructor deleted the last one
}

TEST(MemoryDC, SeparateLoadsAreSeparatePictures) {
    Surface a, b;
    EXPECT_NE(a.dc.GetPixmap().cacheKey(), b.dc.GetPixmap().cacheKey());
}

}  // namespace
