// One full-board paint of the start position: our paint path against a bare QPainter drawing the
// same primitives, and against a bare fill of the field (the floor).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/board.h"
#include "game/roster.h"
#include "interleaved_main.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

namespace {

// The kind of target a window paints into: a 32-bit image the size of the client area.
QImage Target(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QPixmap Picture(int id) {
    return QPixmap::fromImage(QImage(QStringLiteral(":/res/bitmaps/%1.bmp").arg(id))
                                  .convertToFormat(QImage::Format_RGB32));
}

// What a straightforward QPainter board would draw for the start position: one fill, twenty
// picture copies, the four zone frames and one movement square, and twenty texts with drawText.
struct BareBoard {
    struct Copy {
        QPixmap pixmap;
        QPoint at;
        QSize size;
    };
    struct Text {
        QString text;
        QPoint at;
    };
    std::vector<Copy> copies;
    std::vector<QRect> frames;
    std::vector<Text> texts;
    QRect square;

    BareBoard() {
        const auto add = [this](int id, QPoint at, QSize size) {
            copies.push_back({Picture(id), at, size});
        };
        add(IDB_BLUE_BASE, {350, 20}, {20, 20});
        add(IDB_RED_BASE, {450, 550}, {20, 20});
        add(IDB_BLUE_REPAIR, {20, 200}, {24, 20});
        add(IDB_RED_REPAIR, {750, 400}, {24, 20});
        for (const GameRect& r : {kBlueBase, kRedBase, kBlueRepair, kRedRepair})
            frames.push_back(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
        texts = {{"Blue", {15, 240}},
                 {"Repairs", {5, 255}},
                 {"Red", {750, 440}},
                 {"Repairs", {735, 455}}};
        for (const RosterRow& row : Roster()) {
            const bool blue = row.side == Side::Blue;
            add(blue ? IDB_BLUE_FIGHTER : IDB_RED_FIGHTER, {row.x - 18, row.y - 8}, {36, 17});
            texts.push_back({QString::fromLatin1(row.name), {row.x - 25, row.y + 10}});
        }
        const RosterRow& hammer = Roster()[0];
        square = QRect(QPoint(hammer.x - hammer.moveRange, hammer.y - hammer.moveRange),
                       QPoint(hammer.x + hammer.moveRange - 1, hammer.y + hammer.moveRange - 1));
    }

    void Paint(QPaintDevice* device) const {
        QPainter p(device);
        p.fillRect(0, 0, kBoardWidth, kBoardHeight, Qt::black);
        const QFontMetrics metrics = p.fontMetrics();
        p.setPen(QColor(255, 120, 0));
        for (std::size_t i = 0; i < frames.size(); ++i) {
            p.drawPixmap(copies[i].at, copies[i].pixmap, QRect(QPoint(), copies[i].size));
            p.drawRect(frames[i]);
        }
        p.setPen(QColor(255, 0, 0));
        for (std::size_t i = frames.size(); i < copies.size(); ++i)
            p.drawPixmap(copies[i].at, copies[i].pixmap, QRect(QPoint(), copies[i].size));
        p.setPen(QColor(255, 255, 0));
        p.drawRect(square);
        p.setPen(QColor(255, 0, 0));
        for (const Text& t : texts) p.drawText(t.at + QPoint(0, metrics.ascent()), t.text);
    }
};

// The real dialog, made without a modal loop, at the start position.
struct Dialog {
    Dialog() { dlg.Create(); }
    ~Dialog() { dlg.DestroyWindow(); }
    CBattleDlg dlg;
};

void BM_BareFill(benchmark::State& state) {
    QImage image = Target(QSize(932, 600));
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(0, 0, kBoardWidth, kBoardHeight, Qt::black);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BareQPainterBoard(benchmark::State& state) {
    const BareBoard board;
    QImage image = Target(QSize(932, 600));
    board.Paint(&image);  // the glyph caches are warm in every case
    for (auto _ : state) {
        board.Paint(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The board's paint as a paint event brings it: Qt sends the client area its paint event with the
// painter redirected to the image, and OnPaint draws through CPaintDC.
void RenderBoard(benchmark::State& state, bool withErase) {
    Dialog d;
    QWidget* client = d.dlg.GetClientWidget();
    if (!withErase) client->setAttribute(Qt::WA_OpaquePaintEvent);
    QImage image = Target(client->size());
    const QRegion board(0, 0, kBoardWidth, kBoardHeight);
    client->render(&image, QPoint(), board, {});
    for (auto _ : state) {
        client->render(&image, QPoint(), board, {});
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Our paint alone. The window's erase of its background before the paint is Qt's, not the
// board's, so it is left out here as it is from the baseline.
void BM_OnPaint(benchmark::State& state) {
    RenderBoard(state, false);
}

// The board's whole repaint as the window does it: background erase, then OnPaint.
void BM_WindowRepaint(benchmark::State& state) {
    RenderBoard(state, true);
}

BENCHMARK(BM_BareFill);
BENCHMARK(BM_BareQPainterBoard);
BENCHMARK(BM_OnPaint);
BENCHMARK(BM_WindowRepaint);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RunInterleaved(argc, argv);
}
