// The modal window a test is waiting on, made active so that keys reach its focus widget, and the
// real message box answered as a player answers it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

inline QWidget* ActiveModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal) {
        modal->activateWindow();
        (void)QTest::qWaitForWindowActive(modal);
    }
    return modal;
}

// Answers the message box that the code about to run opens: once the box's own modal loop runs,
// `look` sees the box up, then `button` is clicked. `context` (the dialog under test) ends the
// wait if no box comes before it goes.
inline void AnswerNextBox(QObject* context, QMessageBox::StandardButton button,
                          std::function<void(QMessageBox&)> look = {}) {
    QTimer::singleShot(0, context, [button, look = std::move(look)] {
        auto* box = qobject_cast<QMessageBox*>(ActiveModal());
        ASSERT_NE(box, nullptr) << "no message box is up";
        if (look) look(*box);
        ASSERT_NE(box->button(button), nullptr);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}
