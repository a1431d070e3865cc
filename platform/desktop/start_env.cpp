// What the entry point settles from the environment before Qt starts: a display, and Wayland
// buffers without OpenGL; and what Qt says of the display as it opens it.
#include "platform/desktop/start_env.h"

#include <wayland-util.h>

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/wayland.h"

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

const char* ProgramName(int argc, char** argv) {
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    return slash ? slash + 1 : argc > 0 ? argv[0] : "orvane";
}

// What the program's one filter of Qt's messages is asked to keep off stderr, and what it holds
// while the display opens. One filter, since Qt keeps one handler and each is set before Qt runs.
struct Filter {
    QtMessageHandler previous = nullptr;
    bool installed = false;
    bool noBuffers = false;        // our own "none" buffer integration
    bool runtimeFallback = false;  // XDG_RUNTIME_DIR unset
    bool opening = false;          // the application object is opening the display
    const char* program = "orvane";
    struct Held {
        QtMsgType type;
        std::string category;
        QString text;
    };
    std::vector<Held> held;
    // libwayland's own lines, which bypass Qt. The compositor's title-bar question runs on a
    // thread of its own while the display opens, so its lines may come from there.
    std::mutex waylandLines;
    std::vector<std::string> heldWayland;
    QString xDisplay;                      // the X display that did not answer, if one was tried
    bool waylandFailed = false;
    bool afterFailure = false;             // the last message was such a report
};

Filter& TheFilter() {
    static Filter filter;
    return filter;
}

// Qt hands back its default handler where none was installed before.
void Pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    TheFilter().previous(type, context, text);
}

bool IsCategory(const QMessageLogContext& context, const char* name) {
    return context.category && std::strcmp(context.category, name) == 0;
}

// A report of a display that did not answer, as Qt 6.4's X and Wayland plug-ins word it, and the
// platform loader's note that follows it; the X display's name is kept. The loader's note after
// a fault of another kind (a library missing) is not one.
bool IsDisplayFailure(const QMessageLogContext& context, const QString& text) {
    Filter& f = TheFilter();
    const bool afterFailure = std::exchange(f.afterFailure, false);
    static const QLatin1String xFailure("could not connect to display");
    if (IsCategory(context, "qt.qpa.xcb") && text.startsWith(xFailure)) {
        f.xDisplay = text.sliced(xFailure.size()).trimmed();
        f.afterFailure = true;
        return true;
    }
    if (text.startsWith(QLatin1String("Failed to create wl_display"))) {
        f.waylandFailed = true;
        f.afterFailure = true;
        return true;
    }
    return afterFailure && IsCategory(context, "qt.qpa.plugin") &&
           text.startsWith(QLatin1String("Could not load the Qt platform plugin")) &&
           text.endsWith(QLatin1String("even though it was found."));
}

// Where the Wayland client looks for its compositor, as libwayland resolves it.
std::string WaylandSocket() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return "handed down as a file descriptor (WAYLAND_SOCKET)";
    const QByteArray name =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "wayland-0" : qgetenv("WAYLAND_DISPLAY");
    const char* given =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "the default" : "WAYLAND_DISPLAY";
    if (name.startsWith('/')) return "\"" + name.toStdString() + "\" (" + given + ")";
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return "\"" + name.toStdString() + "\" (" + given +
               "; XDG_RUNTIME_DIR, the folder it lies in, is not set)";
    return "\"" + qgetenv("XDG_RUNTIME_DIR").toStdString() + "/" + name.toStdString() + "\" (" +
           given + ")";
}

[[noreturn]] void SayNoDisplayAndExit() {
    const Filter& f = TheFilter();
    // X counts as tried only where DISPLAY names one: Qt tries X last even without it.
    const bool x = !f.xDisplay.isEmpty();
    const std::string xName = "the X display \"" + f.xDisplay.toStdString() + "\" (DISPLAY)";
    const std::string wayland = "the Wayland socket " + WaylandSocket();
    std::string what;
    if (x && f.waylandFailed) {
        what = "neither " + xName + " nor " + wayland + " could be opened";
    } else if (x) {
        what = "could not open " + xName;
    } else {
        what = "could not open " + wayland;
        if (qEnvironmentVariableIsEmpty("DISPLAY")) what += ", and DISPLAY (X) is not set";
    }
    std::fprintf(stderr, "%s: no display to open the window on: %s\n", f.program, what.c_str());
    std::fflush(stderr);
    // Nothing of the program has started yet: no exit processing to run, and Qt's half-made
    // application object is better left to the system than taken down.
    std::_Exit(1);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Filter& f = TheFilter();
    if (f.runtimeFallback && type == QtWarningMsg &&
        text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // Qt 6.4 names the buffer integration it could not load and the ones it could have: the
    // answer to our own "none", not a fault.
    if (f.noBuffers && type == QtWarningMsg && IsCategory(context, "qt.qpa.wayland") &&
        (text == QLatin1String("Failed to load client buffer integration: \"none\"") ||
         text.startsWith(QLatin1String("Available client buffer integrations:"))))
        return;
    if (f.opening) {
        if (type == QtFatalMsg && (!f.xDisplay.isEmpty() || f.waylandFailed)) SayNoDisplayAndExit();
        if (type == QtFatalMsg) {
            // A fault of another kind: what Qt said on the way goes out before its own end.
            for (const Filter::Held& h : f.held) {
                QMessageLogContext held(nullptr, 0, nullptr, h.category.c_str());
                Pass(h.type, held, h.text);
            }
            f.held.clear();
            {
                const std::lock_guard<std::mutex> lock(f.waylandLines);
                for (const std::string& line : f.heldWayland) std::fputs(line.c_str(), stderr);
                f.heldWayland.clear();
            }
            Pass(type, context, text);
            return;
        }
        if (!IsDisplayFailure(context, text)) {
            // Kept in its place among the others until the display is open, or is not.
            f.held.push_back({type, context.category ? context.category : "", text});
        }
        return;
    }
    Pass(type, context, text);
}

void Install() {
    Filter& f = TheFilter();
    if (f.installed) return;
    f.installed = true;
    f.previous = qInstallMessageHandler(Handle);
}

// libwayland writes its own errors (an unset XDG_RUNTIME_DIR) straight to stderr; while the
// display opens they are held with Qt's, and afterwards they go out as libwayland's own would.
void WaylandLog(const char* format, va_list args) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    Filter& f = TheFilter();
    const std::lock_guard<std::mutex> lock(f.waylandLines);
    if (f.opening) {
        f.heldWayland.emplace_back(line);
    } else {
        std::fputs(line, stderr);
    }
}

// Whether Qt may try its Wayland plug-in: a Wayland platform is asked for, or none is and the
// session may be Wayland's.
bool MayOpenWayland(int argc, char** argv) {
    const QList<QByteArray> asked = AskedPlatforms(argc, argv);
    if (!asked.isEmpty())
        return std::any_of(asked.begin(), asked.end(),
                           [](const QByteArray& p) { return p.startsWith("wayland"); });
    return Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// fontconfig's configuration: its files read and its caches opened, about 5 ms that Qt's font
// database would spend on the main thread at the program's first text. Loaded on a thread of its
// own while Qt starts; fontconfig keeps one configuration for the process, which Qt then finds
// loaded.
std::future<void>& FontConfiguration() {
    static std::future<void> loading;
    return loading;
}

// Whether Qt opens a display (X or Wayland): the first platform asked for, or Qt's own choice
// where none is. Only that takes long enough to load the font configuration meanwhile: offscreen
// Qt starts in about 2 ms, less than a thread takes to be given a processor and load it there.
bool OpensDisplay(int argc, char** argv) {
    const QList<QByteArray> asked = AskedPlatforms(argc, argv);
    return asked.isEmpty() || NeedsDisplay(asked.front());
}

void LoadFontConfigurationAhead() {
    // Qt's own font library, loaded with Qt; where Qt has none, there is nothing to load ahead.
    const auto init =
        reinterpret_cast<int (*)()>(QLibrary::resolve(QStringLiteral("fontconfig"), 1, "FcInit"));
    if (init) FontConfiguration() = std::async(std::launch::async, [init] { init(); });
}

}  // namespace

bool HaveDisplayFor(int argc, char** argv) {
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("WAYLAND_SOCKET")) return true;
    // A platform that needs no display (offscreen, vnc, eglfs, ...) anywhere in the list is one
    // Qt can start on.
    for (const QByteArray& platform : AskedPlatforms(argc, argv))
        if (!NeedsDisplay(platform)) return true;
    std::fprintf(stderr,
                 "%s: no display to open the window on: neither DISPLAY (X) nor WAYLAND_DISPLAY "
                 "(Wayland) is set; start it from a desktop session\n",
                 ProgramName(argc, argv));
    return false;
}

void UseSharedMemoryBuffers() {
    if (Set(kBufferIntegration)) return;
    qputenv(kBufferIntegration, kNoBuffers);
    TheFilter().noBuffers = true;
    Install();
}

void BeginOpeningDisplay(int argc, char** argv) {
    Filter& f = TheFilter();
    f.program = ProgramName(argc, argv);
    f.opening = true;
    Install();
    if (OpensDisplay(argc, argv)) LoadFontConfigurationAhead();
    // Only where Qt may open a Wayland display is there a Wayland library to hear from, and a
    // compositor to ask about title bars while Qt starts.
    if (!MayOpenWayland(argc, argv)) return;
    if (auto setHandler = reinterpret_cast<void (*)(wl_log_func_t)>(
            WaylandClientSymbol("wl_log_set_handler_client")))
        setHandler(WaylandLog);
    // Without a runtime folder libwayland says so on every connection it tries; the question
    // then waits for the first window, when the display's own lines have gone out.
    if (Set("XDG_RUNTIME_DIR")) AskCompositorAboutTitleBars();
}

void DisplayOpened() {
    // Before anything of the program asks for a font: two threads that both found no
    // configuration would each load one.
    if (FontConfiguration().valid()) FontConfiguration().get();
    Filter& f = TheFilter();
    {
        const std::lock_guard<std::mutex> lock(f.waylandLines);
        f.opening = false;
        f.heldWayland.clear();
    }
    // A platform opened: the displays that did not answer before it were Qt's fallback.
    for (const Filter::Held& h : f.held) {
        QMessageLogContext held(nullptr, 0, nullptr, h.category.c_str());
        Pass(h.type, held, h.text);
    }
    f.held.clear();
}

void KeepRuntimeFolderFallbackQuiet() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    TheFilter().runtimeFallback = true;
    Install();
}
