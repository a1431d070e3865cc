// The dialogs' font: the templates' face, or the installed face that keeps their texts whole.
#include "platform/desktop/dialog_font.h"

#include "platform/desktop/zoom.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The face the templates name, and the size they name it at.
constexpr std::string_view kTemplateFace = "MS Sans Serif";
constexpr int kTemplatePoints = 8;

// What the templates' texts are set in: a family, its size and the letter spacing.
struct Face {
    QString family;
    int pixels;
    qreal spacing;
};

// Carlito at 11 px has the metrics the geometry assumes; a fifth of a pixel less letter spacing
// lets the longest type text ("Boarding craft") fit its label. Calibri's metrics are Carlito's.
constexpr const char* kMetricFaces[] = {"Carlito", "Calibri"};
constexpr int kPixels = 11;
constexpr qreal kSpacing = -0.2;

// Any other face is sized by the average of the 52 letters, the measure of the geometry's base
// unit: Carlito's at 11 px with that spacing is 5.33 px. A face of other shapes is given 3 % of
// room, so its average letter is at most 5.17 px; its line at most the geometry's 13 px; and its
// letters at most half a pixel closer together than the face sets them, or they touch.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr qreal kWidestAverageLetter = 5.17;
constexpr qreal kTallestLine = 13;
constexpr qreal kTightestSpacing = -0.5;
constexpr int kSmallestPixels = 6;

// Whether asking for the family gets that family, rather than the face fontconfig stands in: Qt
// gives a family it has in its database under that name, and stands in another only for one it
// lacks (a font configuration that rejects a family leaves it out). Looked up there, no face is
// loaded to answer: on a screen too small for the dialogs they are drawn at another size.
bool Installed(const QString& family) {
    return QFontDatabase::families().contains(family);
}

QFont Make(const Face& face) {
    QFont font(face.family);
    font.setPixelSize(face.pixels);
    if (face.spacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, face.spacing);
    return font;
}

// The system's sans-serif face at the largest size whose letters are no wider, on average, than
// Carlito's and whose line fits the geometry's.
Face SizedFallback(const QString& family) {
    const QString letters = QString::fromLatin1(kLetters);
    Face face{family, kSmallestPixels, 0};
    for (int pixels = kPixels; pixels >= kSmallestPixels; --pixels) {
        const QFontMetricsF metrics(Make({family, pixels, 0}));
        const qreal average = metrics.horizontalAdvance(letters) / letters.size();
        face = {family, pixels, std::min<qreal>(0, kWidestAverageLetter - average)};
        if (metrics.height() <= kTallestLine && face.spacing >= kTightestSpacing) break;
    }
    // Spacing in hundredths of a pixel: the same choice on every run.
    face.spacing = std::floor(face.spacing * 100) / 100;
    return face;
}

const Face& ChosenFace() {
    static const Face chosen = [] {
        for (const char* family : kMetricFaces)
            if (Installed(QString::fromLatin1(family)))
                return Face{QString::fromLatin1(family), kPixels, kSpacing};
        // Without any font at all there is nothing to measure: the texts are asked of Carlito,
        // and whatever Qt stands in draws them.
        const QString fallback = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
        if (fallback.isEmpty())
            return Face{QString::fromLatin1(kMetricFaces[0]), kPixels, kSpacing};
        return SizedFallback(fallback);
    }();
    return chosen;
}

}  // namespace

namespace {

// The font drawn as much smaller as the window is (a point is 4/3 of a pixel at the logical
// 96 dots per inch Qt keeps at one device pixel per logical pixel).
QFont ZoomedFont(QFont font) {
    if (WindowZoom() != 1.0 && font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 0.75 * WindowZoom());
    return font;
}

}  // namespace

QFont DialogFont(const char* face, int points) {
    if (face != nullptr && face == kTemplateFace && points == kTemplatePoints)
        return ZoomedFont(Make(ChosenFace()));
    QFont font(QString::fromUtf8(face ? face : ""));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return ZoomedFont(font);
}
