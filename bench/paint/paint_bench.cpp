// One full-board paint of the start position: our paint path against a bare QPainter drawing the
// same primitives, and against a bare fill of the field (the floor); each at a device pixel ratio
// of 1, 2 and 3 (the argument). At 2 and 3 the board copies the art drawn for the ratio; the
// paint of the bitmaps magnified, as the board did before that art existed, runs beside it.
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

#include "bare_board.h"
#include "game/board.h"
#include "game/roster.h"
#include "interleaved_main.h"
#include "platform/drawing/picture.h"
#include "res/resource.h"
#include "ui/battle_dlg.h"

namespace {

// The kind of target a window paints into: a 32-bit image the size of the client area, at the
// window's pixel ratio.
QImage Target(const QSize& size, int scale) {
    QImage image(size * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// The real dialog, made without a modal loop, at the start position, with its pictures ready for
// a screen of the scale (or, with `magnified`, only its bitmaps, which a denser paint magnifies).
struct Dialog {
    Dialog(int scale, bool magnified = false) {
        dlg.Create();
        if (!magnified) ScaledPicture::PrepareAll(scale);
    }
    ~Dialog() { dlg.DestroyWindow(); }
    CBattleDlg dlg;
};

void BM_BareFill(benchmark::State& state) {
    QImage image = Target(QSize(932, 600), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(0, 0, kBoardWidth, kBoardHeight, Qt::black);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_BareQPainterBoard(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const BareBoard board(scale);
    QImage image = Target(QSize(932, 600), scale);
    board.Paint(&image);  // the glyph caches are warm in every case
    for (auto _ : state) {
        board.Paint(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The board's paint as a paint event brings it: Qt sends the client area its paint event with the
// painter redirected to the image, and OnPaint draws through CPaintDC.
void RenderBoard(benchmark::State& state, bool withErase, bool magnified = false) {
    const int scale = static_cast<int>(state.range(0));
    Dialog d(scale, magnified);
    QWidget* client = d.dlg.GetClientWidget();
    if (!withErase) client->setAttribute(Qt::WA_OpaquePaintEvent);
    QImage image = Target(client->size(), scale);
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

// Our paint at a denser ratio from the bitmaps alone, magnified pixel for pixel: the board's paint
// before there was art for denser screens.
void BM_OnPaintMagnifiedBitmaps(benchmark::State& state) {
    RenderBoard(state, false, true);
}

// The board's whole repaint as the window does it: background erase, then OnPaint.
void BM_WindowRepaint(benchmark::State& state) {
    RenderBoard(state, true);
}

BENCHMARK(BM_BareFill)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_BareQPainterBoard)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_OnPaint)->Arg(1)->Arg(2)->Arg(3);
BENCHMARK(BM_OnPaintMagnifiedBitmaps)->Arg(2)->Arg(3);
BENCHMARK(BM_WindowRepaint)->Arg(1)->Arg(2);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return RunInterleaved(argc, argv);
}
