// A dialog of the layer made and shown without its modal loop, active, for tests that drive it
// with real Qt events; and what such tests read of its lists.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cstring.h"
#include "platform/dialog.h"

// Creates the dialog and makes it the active window, so that keys reach its focus widget.
inline void CreateActive(CDialog& dlg) {
    ASSERT_TRUE(dlg.Create());
    dlg.GetQDialog()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.GetQDialog()));
}

// A fresh created dialog for each test, gone after it, with no scripted message box answers left
// for the next test.
template <typename Dialog>
class CreatedDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CreateActive(dlg); }
    void TearDown() override {
        CWnd::SetMessageBoxResponder({});
        dlg.DestroyWindow();
    }
    // A new window for the same dialog object, as a test in the middle of its steps needs.
    void Recreate() {
        dlg.DestroyWindow();
        CreateActive(dlg);
    }

    Dialog dlg;
};

// A list's entries in order, as the layer reports them.
inline std::vector<std::string> ListEntries(const CComboBox& list) {
    std::vector<std::string> out;
    CString text;
    for (int i = 0; i < list.GetCount(); ++i) {
        list.GetLBText(i, text);
        out.push_back(text.GetString());
    }
    return out;
}

// Call right after the click that opened a list: returns once the list takes clicks. A list
// ignores a release that comes within the double-click interval of its opening press, taking it
// for that press's own; a timer of the same interval started now runs out after the list's. The
// shared test runner shortens the interval, so this is a few milliseconds.
inline void WaitOutTheOpeningClick() {
    bool passed = false;
    QObject context;  // the timer dies with the wait
    QTimer::singleShot(QApplication::doubleClickInterval(), &context, [&passed] { passed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }));
}
