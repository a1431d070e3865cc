// The program's entry point: the Qt application, then the application object's InitInstance.
#include <QApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdio>
#include <cstdlib>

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
    // Qt 6.4's Wayland client now and then deadlocks tearing down its connection (about one
    // exit in a hundred on a busy machine): its event thread waits in wl_display_read_events
    // for a read that the main thread prepared and will never finish, and the main thread waits
    // for that thread in the display's destructor. The windows are gone and the exit processing
    // has run, so on that Qt the program ends here and leaves the connection to the system.
    if (OnWayland() && QLibraryInfo::version() < QVersionNumber(6, 5)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
