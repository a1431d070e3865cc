// Test runner of the window tests: one offscreen application, with the controls' usual look and
// a short double-click interval.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QStyleHints>
#include <cstdio>

#include "platform/winapp.h"

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test's environment, and without a display Qt
    // would abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says so for every popup it cannot raise or grab; that is noise here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& m) {
        if (m.startsWith(QLatin1String("This plugin does not support"))) return;
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, m)));
    });
    QApplication app(argc, argv);
    Apply3dControlsLook();
    // A list opened by a click takes clicks only once the double-click interval has passed; the
    // tests' clicks come far faster than a hand's, and a short interval keeps their waits short.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(10);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
