// What the entry point settles from the environment before Qt starts: a display, and Wayland
// buffers without OpenGL.
#include "platform/desktop/start_env.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kBufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
constexpr char kNoBuffers[] = "none";

bool Set(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

// The platforms asked for, in Qt's order: the command line's over the environment's, a list
// parted by ';', each name with its options after ':'.
QList<QByteArray> AskedPlatforms(int argc, char** argv) {
    QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            asked = argv[i + 1];
    QList<QByteArray> names;
    for (const QByteArray& entry : asked.split(';'))
        if (!entry.isEmpty()) names.append(entry.split(':').front());
    return names;
}

bool NeedsDisplay(const QByteArray& platform) {
    return platform.startsWith("xcb") || platform.startsWith("wayland");
}

QtMessageHandler& Previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Qt 6.4 names the buffer integration it could not load and the ones it could have: the
// answer to our own "none", not a fault.
void KeepNoBuffersQuiet(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && context.category &&
        std::strcmp(context.category, "qt.qpa.wayland") == 0 &&
        qgetenv(kBufferIntegration) == kNoBuffers &&
        (text == QLatin1String("Failed to load client buffer integration: \"none\"") ||
         text.startsWith(QLatin1String("Available client buffer integrations:"))))
        return;
    Previous()(type, context, text);
}

}  // namespace

bool HaveDisplayFor(int argc, char** argv) {
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET")) return true;
    // A platform that needs no display (offscreen, vnc, eglfs, ...) anywhere in the list is one
    // Qt can start on.
    for (const QByteArray& platform : AskedPlatforms(argc, argv))
        if (!NeedsDisplay(platform)) return true;
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* name = slash ? slash + 1 : argc > 0 ? argv[0] : "orvane";
    std::fprintf(stderr,
                 "%s: no display to open the window on: neither DISPLAY (X) nor WAYLAND_DISPLAY "
                 "(Wayland) is set; start it from a desktop session\n",
                 name);
    return false;
}

void UseSharedMemoryBuffers() {
    if (Set(kBufferIntegration)) return;
    qputenv(kBufferIntegration, kNoBuffers);
    Previous() = qInstallMessageHandler(KeepNoBuffersQuiet);
}
