// Test runner of the window tests: one offscreen application, with the controls' usual look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
