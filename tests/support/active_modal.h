// The modal window a test is waiting on, made active so that keys reach its focus widget.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

inline QWidget* ActiveModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
        modal->activateWindow();
        (void)QTest::qWaitForWindowActive(modal);
    }
    return modal;
}
