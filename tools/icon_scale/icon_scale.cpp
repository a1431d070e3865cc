// Build-time tool: draws one hicolor icon size from the icon's pixel art, nearest-neighbour only.
//
// Usage: icon_scale SIZE OUT.png ART.png...
// Of the art given, the one the window's icons would show at SIZE is scaled
// (platform/drawing/best_drawing.h), so a size that has art of its own is copied as it is.
// Sampling, never filtering: the icon is pixel art and must keep its hard edges and its exact
// colours. The sampling is done here rather than by QImage::scaled, which goes through
// premultiplied alpha and so shifts the colour of the half-transparent rim pixels.
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

#include "platform/drawing/best_drawing.h"

namespace {

int Fail(const char* what, const char* name) {
    std::fprintf(stderr, "icon_scale: %s: %s\n", what, name);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_scale SIZE OUT.png ART.png...\n");
        return 2;
    }
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&isNumber);
    if (!isNumber || size <= 0) return Fail("not a size", argv[1]);

    std::vector<QImage> art;
    for (int i = 3; i < argc; ++i) {
        QImage picture(QString::fromLocal8Bit(argv[i]));
        if (picture.isNull()) return Fail("cannot read", argv[i]);
        if (picture.width() != picture.height()) return Fail("art is not square", argv[i]);
        art.push_back(picture.convertToFormat(QImage::Format_ARGB32));
    }

    const QImage* best =
        BestDrawing(art, size, [](const QImage& picture) { return picture.width(); });

    // Each icon pixel takes the art pixel under its centre.
    const int from = best->width();
    QImage icon(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        const auto* row =
            reinterpret_cast<const QRgb*>(best->constScanLine((2 * y + 1) * from / (2 * size)));
        auto* out = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < size; ++x) out[x] = row[(2 * x + 1) * from / (2 * size)];
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) return Fail("cannot write", argv[2]);
    return 0;
}
