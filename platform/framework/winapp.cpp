// The application object, the program's icons and the 3D look of the controls.
#include "platform/winapp.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/drawing/best_drawing.h"
#include "platform/drawing/icon_sizes.h"
#include "platform/drawing/picture.h"

namespace {

CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

// The names in a folder of the resources. QDir would list them too, but its name filters and
// caches cost half a megabyte at start-up for a handful of names.
class ResourceFolder : public QResource {
public:
    using QResource::children;
    using QResource::QResource;
};

// An icon of the resources whose pictures are read the first time a size of it is drawn, each
// by its own format. The window's icon is made at start-up, yet most of its pictures are never
// shown (the offscreen and Wayland platforms ask for none, X for the window's two), and reading
// a picture by its name alone makes Qt ask every image plug-in whether the data is theirs.
// Besides the icon's own sizes it holds the same icon drawn larger, for denser screens: a 32 px
// icon at a pixel ratio of 2 is drawn from the 64 px drawing, not from the 32 px one magnified.
class ResourceIconEngine : public QIconEngine {
public:
    struct Picture {
        int size;
        QString path;
        const char* format;
        bool offered;    // one of the icon's own sizes, as against a drawing for denser screens
        QPixmap pixmap;  // empty until first drawn
    };

    explicit ResourceIconEngine(std::vector<Picture> pictures) : m_pictures(std::move(pictures)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        Picture* picture = Best(size);
        if (!picture) return {};
        if (picture->pixmap.isNull())
            picture->pixmap = QPixmap::fromImage(ReadResourceImage(picture->path, picture->format));
        QPixmap shown = picture->pixmap;
        // Pixel art shrinks by sampling, so that it keeps its hard edges.
        if (shown.width() > size.width() || shown.height() > size.height())
            shown = shown.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (mode == QIcon::Normal || mode == QIcon::Active) return shown;
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, shown, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = PaintedPixelRatio(*painter);
        QPixmap shown = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        shown.setDevicePixelRatio(ratio);
        const QSizeF drawn = QSizeF(shown.size()) / ratio;
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - drawn.width()) / 2,
                                    rect.y() + (rect.height() - drawn.height()) / 2),
                            shown);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const Picture* picture = Best(size);
        if (!picture) return {};
        const QSize own(picture->size, picture->size);
        return own.width() > size.width() || own.height() > size.height()
                   ? own.scaled(size, Qt::KeepAspectRatio)
                   : own;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const Picture& picture : m_pictures)
            if (picture.offered) sizes.append(QSize(picture.size, picture.size));
        return sizes;
    }

    bool isNull() override { return m_pictures.empty(); }
    QIconEngine* clone() const override { return new ResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("ResourceIconEngine"); }

private:
    // The smallest picture at least as large as asked for, else the largest one.
    Picture* Best(const QSize& size) {
        return BestDrawing(m_pictures, std::min(size.width(), size.height()),
                           [](const Picture& picture) { return picture.size; });
    }

    std::vector<Picture> m_pictures;
};

}  // namespace

CWinApp::CWinApp() {
    TheApp() = this;
}

CWinApp::~CWinApp() {
    if (TheApp() == this) TheApp() = nullptr;
}

CWinApp* AfxGetApp() {
    return TheApp();
}

int CWinApp::Run() {
    const int code = qApp ? QApplication::exec() : 0;
    const int exitCode = ExitInstance();
    return code != 0 ? code : exitCode;
}

BOOL CWinApp::Enable3dControlsStatic() {
    Apply3dControlsLook();
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return ::LoadIcon(id);
}

HICON LoadIcon(UINT id) {
    // Icons live as long as the program's Qt objects; they go before the application does.
    static std::map<UINT, QIcon> icons;
    static const bool registered = [] {
        qAddPostRoutine([] { icons.clear(); });
        return true;
    }();
    (void)registered;
    auto [it, added] = icons.try_emplace(id);
    if (added) {
        // An icon holds a 32 x 32 and a 16 x 16 picture, and the same drawn at the sizes a denser
        // screen shows those at (up to 3x) and larger. PNG carries their transparency; the BMPs
        // are the fallback. The drawings are the icon's files, <id>_<size>.<format>: whatever
        // sizes are drawn, none is listed anywhere else.
        std::vector<ResourceIconEngine::Picture> pictures;
        const QStringList names = ResourceFolder(QStringLiteral(":/res/icons")).children();
        for (const char* format : {"png", "bmp"}) {
            const QString prefix = QStringLiteral("%1_").arg(id);
            const QString suffix = QStringLiteral(".%1").arg(QLatin1String(format));
            for (const QString& name : names) {
                if (!name.startsWith(prefix) || !name.endsWith(suffix)) continue;
                bool isNumber = false;
                const int size =
                    QStringView(name)
                        .sliced(prefix.size(), name.size() - prefix.size() - suffix.size())
                        .toInt(&isNumber);
                if (isNumber)
                    pictures.push_back({size,
                                        QStringLiteral(":/res/icons/") + name,
                                        format,
                                        size <= kLargeIconSize,
                                        {}});
            }
            if (!pictures.empty()) break;
        }
        std::sort(pictures.begin(), pictures.end(),
                  [](const auto& a, const auto& b) { return a.size < b.size; });
        if (!pictures.empty()) it->second = QIcon(new ResourceIconEngine(std::move(pictures)));
    }
    return &it->second;
}

namespace {

// A standard icon of the style, made when it is first drawn or measured. Qt reads its standard
// icons from files whose format it guesses, and to guess it loads every image plugin installed
// and asks each: the menu bar's overflow button alone cost every start about a millisecond, for
// an icon that is shown only where the menus do not fit on their bar.
class IconWhenUsed : public QIconEngine {
public:
    IconWhenUsed(const QStyle* style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QIconEngine* clone() const override { return new IconWhenUsed(*this); }
    QString key() const override { return QStringLiteral("IconWhenUsed"); }

private:
    const QIcon& Icon() {
        if (!m_made) m_icon = m_style->standardIcon(m_which);
        m_made = true;
        return m_icon;
    }

    const QStyle* m_style;
    QStyle::StandardPixmap m_which;
    bool m_made = false;
    QIcon m_icon;
};

// Fusion, with the icons of the bars' overflow buttons made when first used.
class ControlsStyle : public QProxyStyle {
public:
    explicit ControlsStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconWhenUsed(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void Apply3dControlsLook() {
    if (!qApp) return;
    // Fusion draws bevels from the palette's light and dark shades: with the classic grey face
    // every button, list and frame stands out raised or sunk, like the old 3D controls.
    QApplication::setStyle(new ControlsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    const QColor face(192, 192, 192);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Shadow, QColor(64, 64, 64));
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    QApplication::setPalette(p);
}
