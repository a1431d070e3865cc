// The application object, the program's icons and the 3D look of the controls.
#include "platform/winapp.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <map>

namespace {

CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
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
        // PNG carries the pictures' transparency; the BMPs are the fallback.
        for (const char* ext : {"png", "bmp"}) {
            for (int size : {16, 32, 48, 256}) {
                const QString path = QStringLiteral(":/res/icons/%1_%2.%3")
                                         .arg(id)
                                         .arg(size)
                                         .arg(QLatin1String(ext));
                if (QFile::exists(path)) it->second.addFile(path, QSize(size, size));
            }
            if (!it->second.isNull()) break;
        }
    }
    return &it->second;
}

void Apply3dControlsLook() {
    if (!qApp) return;
    // Fusion draws bevels from the palette's light and dark shades: with the classic grey face
    // every button, list and frame stands out raised or sunk, like the old 3D controls.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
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
