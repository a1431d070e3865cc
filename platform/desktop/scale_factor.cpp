// QT_SCALE_FACTOR kept to a scale the window can be shown at.
#include "platform/desktop/scale_factor.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kScaleFactor[] = "QT_SCALE_FACTOR";

}  // namespace

void KeepScaleFactorShowable(const char* name) {
    const QByteArray given = qgetenv(kScaleFactor);
    // Set but empty, Qt leaves it alone as well.
    if (given.isEmpty()) return;
    // Read as Qt reads it.
    bool ok = false;
    const double factor = QString::fromLocal8Bit(given).toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0) {
        qunsetenv(kScaleFactor);
        const char* slash = std::strrchr(name, '/');
        std::fprintf(stderr, "%s: QT_SCALE_FACTOR=%s is no scale; the screen's own scale is used\n",
                     slash ? slash + 1 : name, given.left(40).constData());
        return;
    }
    const double kept = std::clamp(factor, kSmallestFactor, kLargestFactor);
    if (kept != factor) qputenv(kScaleFactor, QByteArray::number(kept));
}
