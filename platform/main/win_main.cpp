// The program's entry point: the Qt application, then the application object's InitInstance.
#include <QApplication>

#include "platform/desktop/scale_factor.h"
#include "platform/desktop/start_env.h"
#include "platform/desktop/wayland.h"
#include "platform/winapp.h"

int main(int argc, char** argv) {
    if (!HaveDisplayFor(argc, argv)) return 1;
    UseSharedMemoryBuffers();
    KeepRuntimeFolderFallbackQuiet();
    KeepScaleFactorShowable(argc > 0 ? argv[0] : "orvane");
    // A desktop matches a window to its menu entry, and so to its icon, by the desktop id: the
    // Wayland app_id is taken from the desktop file name, the X window class from the
    // application name. Both must be known before the first window exists.
    QCoreApplication::setApplicationName(QStringLiteral(ORVANE_APP_ID));
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    BeginOpeningDisplay(argc, argv);
    QApplication qt(argc, argv);
    DisplayOpened();
    CWinApp* app = AfxGetApp();
    if (!app) return 0;
    // A dialog program returns FALSE from InitInstance once its dialog has closed: then there
    // is no message loop of the application's own, only its exit processing.
    const int code = app->InitInstance() ? app->Run() : app->ExitInstance();
    app->m_pMainWnd = nullptr;
    EndBeforeWaylandTeardown(code);
    return code;
}
