// Build-time tool: draws one hicolor icon size from the icon's pixel art, nearest-neighbour only.
//
// Usage: icon_scale SIZE OUT.png ART.png...
// Of the art given, the smallest picture at least SIZE wide is scaled (the largest one when none
// is big enough), so a size that has art of its own is copied as it is and every other size is
// sampled down from a finer drawing rather than blown up from a coarser one. Sampling, never
// filtering: the icon is pixel art and must keep its hard edges and its exact colours.
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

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

    const QImage* best = nullptr;
    for (const QImage& picture : art) {
        const bool bigEnough = picture.width() >= size;
        if (best == nullptr) {
            best = &picture;
        } else if (bigEnough && (best->width() < size || picture.width() < best->width())) {
            best = &picture;
        } else if (!bigEnough && best->width() < size && picture.width() > best->width()) {
            best = &picture;
        }
    }

    const QImage icon = best->width() == size ? *best
                                              : best->scaled(size, size, Qt::IgnoreAspectRatio,
                                                             Qt::FastTransformation);
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) return Fail("cannot write", argv[2]);
    return 0;
}
