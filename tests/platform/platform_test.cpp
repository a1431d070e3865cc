// The dialog layer's semantics that the game relies on, driven by real Qt mouse and key events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop/title_bar.h"
#include "platform/dialog.h"
#include "platform/drawing/picture.h"
#include "platform/menu.h"
#include "platform/winapp.h"
#include "res/resource.h"
#include "support/active_modal.h"
#include "support/created_dialog.h"

namespace {

// The main dialog's template without the game: it records what reaches its handlers.
class ProbeDlg : public CDialog {
public:
    ProbeDlg() : CDialog(IDD_BATTLE_DIALOG) {}

    // Each map holds a function that gives the base's map, so a lookup that finds nothing in these
    // entries can go on to CDialog's. Both tables are static because the caller gets a pointer to
    // the map, and the map refers to the entries, after this function has returned.
    static const MessageMap* GetThisMessageMap() {
        static constexpr MessageEntry kEntries[] = {
            MapNotify<&ProbeDlg::OnBlueChange>(CBN_SELCHANGE, IDC_BLUE_LIST),
            MapLButtonDown<&ProbeDlg::OnClick>(),
            MapCommand<&ProbeDlg::OnNew>(ID_FILE_NEW),
        };
        static constexpr MessageMap kMap{&CDialog::GetThisMessageMap, kEntries};
        return &kMap;
    }
    // The virtual that leads from a CDialog to the most derived map. Without it the base's map
    // would answer, and none of the probe's handlers would run.
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

    // Ties the members to the controls: `blue` becomes the list itself, while `damage` and `type`
    // are copied, from member to control on UpdateData(FALSE) and back on UpdateData(TRUE). The
    // red list is left unbound, so Red() looks it up by its id.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_BLUE_LIST, blue);
        DDX_Text(dx, IDC_DAMAGE, damage);
        DDX_Text(dx, IDC_TYPE, type);
    }

    // Logs the selection as the handler finds it, so the tests also see that the list has taken
    // the new choice before it notifies.
    void OnBlueChange() { log.push_back("selchange " + std::to_string(blue.GetCurSel())); }
    // A left click at 120,45 is logged as "click 1 120,45": the 1 is the flag of the left button,
    // which is down while the press is handled.
    void OnClick(UINT flags, CPoint p) {
        log.push_back("click " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
    }
    void OnNew() { log.push_back("new"); }

    // Null if the dialog has no such control or it is not a list; the tests use the result without
    // a check.
    CComboBox* Red() { return dynamic_cast<CComboBox*>(GetDlgItem(IDC_RED_LIST)); }

    CComboBox blue;
    int damage = 0;
    CString type;
    // One line for each handler call, in the order of the calls. Tests compare the whole log, so a
    // notification too many fails them just as a missing one does.
    std::vector<std::string> log;
};

// Gives each test a `dlg` whose window already exists. A test that ends the dialog calls
// Recreate() before it goes on with another one.
class DialogLayer : public CreatedDialogTest<ProbeDlg> {
protected:
    // The blue list is sorted, so an entry's index comes from its name and not from its place in
    // the call. The tests pass names in alphabetical order, which makes the two agree.
    void Fill(std::initializer_list<const char*> names) {
        for (const char* n : names) dlg.blue.AddString(n);
    }
    QComboBox* BlueWidget() { return static_cast<QComboBox*>(dlg.blue.GetQWidget()); }
    // Leaves the popup open, so that the next key goes to it and not to the dialog. The list must
    // have the focus first, because the key is sent to whichever widget holds it. A failed ASSERT
    // here returns from this helper alone, not from the test that called it.
    void OpenBlueList() {
        dlg.blue.GetQWidget()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    }
};

// A unit is 6/4 pixel across and 13/8 down. The expected sizes fit edges that are rounded first
// and subtracted afterwards: IDC_TYPE runs from 555 to 596 units, which is 832.5 to 894 pixels, so
// 833 to 894 and 61 wide, where its 41 units taken alone would be 61.5.
TEST_F(DialogLayer, TemplateGeometryIsInDialogUnitsAtSixByThirteen) {
    EXPECT_EQ(dlg.GetClientWidget()->size(), QSize(932, 600));
    struct Case {
        int id;
        QRect rect;  // a list's height is its closed height, so only its top and width count
    };
    const Case cases[] = {
        {IDC_DAMAGE, {851, 138, 54, 20}},  // 567,85 36 x 12
        {IDC_TYPE, {833, 120, 61, 13}},    // 555,74 41 x 8
        {IDC_TROOP_EXPERIENCE, {894, 226, 27, 15}},
        {IDC_RED_LIST, {803, 83, 129, -1}},
    };
    for (const Case& c : cases) {
        const QRect got = dlg.GetControlWidget(c.id)->geometry();
        EXPECT_EQ(got.topLeft(), c.rect.topLeft()) << c.id;
        EXPECT_EQ(got.width(), c.rect.width()) << c.id;
        // A height of -1 marks a control whose height is not compared.
        if (c.rect.height() >= 0) {
            EXPECT_EQ(got.height(), c.rect.height()) << c.id;
        }
    }
}

// The names are not in alphabetical order, which is what shows that this list keeps the order of
// its data. Filling it selects nothing, and it starts disabled.
TEST_F(DialogLayer, InitialisationDataFillsTheUnsortedListInItsOrder) {
    EXPECT_EQ(ListEntries(*dlg.Red()),
              (std::vector<std::string>{"Ranger", "Hunter", "Falcon", "Diamondcrunch", "EBC Moscow",
                                        "ESS Burke", "ESS Nelson"}));
    EXPECT_EQ(dlg.Red()->GetCurSel(), CB_ERR);
    EXPECT_FALSE(dlg.Red()->IsWindowEnabled());
}

TEST_F(DialogLayer, SortedListAddsCaseInsensitivelyAndReturnsTheIndex) {
    struct Step {
        const char* text;
        int index;
    };
    // The steps build on one another. "Bravo" lands at 1, between "Alpha" and "charlie"; "echo"
    // comes after the four entries there by then, at 4; "alpha" equals "Alpha" when case is
    // ignored and goes behind it, at 1.
    const Step steps[] = {{"delta", 0}, {"Alpha", 0}, {"charlie", 1},
                          {"Bravo", 1}, {"echo", 4},  {"alpha", 1}};
    for (const Step& s : steps) EXPECT_EQ(dlg.blue.AddString(s.text), s.index) << s.text;
    EXPECT_EQ(ListEntries(dlg.blue),
              (std::vector<std::string>{"Alpha", "alpha", "Bravo", "charlie", "delta", "echo"}));
}

TEST_F(DialogLayer, InsertPutsTheTextExactlyThereEvenInASortedList) {
    Fill({"Hammer", "Longsword", "Wolfpack"});
    // Sorting would put "Zulu (KIA)" last and "Aardvark" first. InsertString ignores that: 1 is
    // taken literally, and -1 means the end, index 4 of the five entries. Index 9 is past that
    // end, so it is refused and the list stays as it was.
    EXPECT_EQ(dlg.blue.InsertString(1, "Zulu (KIA)"), 1);
    EXPECT_EQ(dlg.blue.InsertString(-1, "Aardvark"), 4);
    EXPECT_EQ(dlg.blue.InsertString(9, "past the end"), CB_ERR);
    EXPECT_EQ(ListEntries(dlg.blue), (std::vector<std::string>{"Hammer", "Zulu (KIA)", "Longsword",
                                                               "Wolfpack", "Aardvark"}));
}

// A delete and an insert at the same index write the new text over the entry, which only looks
// the same as removing and inserting it if every other way of reading the list finds the deleted
// entry gone.
TEST_F(DialogLayer, AnEntryDeletedAndInsertedAgainIsReplacedInPlace) {
    // A case deletes entry 1 of three and then does one thing more, `then`, whose result must be
    // `answer`. `removedRows` tells the two outcomes apart: 0 when the entry was written over, 1
    // when its row really went. `then` is a plain function pointer, so the lambdas given for it
    // can capture nothing and get the list and its widget as arguments.
    struct Case {
        const char* what;
        int selected;
        int (*then)(CComboBox&, QComboBox&);  // after deleting entry 1
        int answer;
        std::vector<std::string> entries;
        int selection;
        int removedRows;
    };
    const std::vector<std::string> replaced{"Hammer", "Longsword (KIA)", "Nightstalker"};
    const std::vector<std::string> removed{"Hammer", "Nightstalker"};
    // The insert that completes a replacement: same index as the delete, with nothing between the
    // two.
    const auto insertAtIt = [](CComboBox& l, QComboBox&) {
        return l.InsertString(1, "Longsword (KIA)");
    };
    // In the replaced cases a selection at 2 stays at 2, since no row moves. Where the row is
    // removed, the same selection, Nightstalker, moves down to 1. A selection on the deleted entry
    // is lost even if a new text takes its place.
    const Case cases[] = {
        {"insert at its index", 0, insertAtIt, 1, replaced, 0, 0},
        {"the selected entry's choice goes with it", 1, insertAtIt, 1, replaced, CB_ERR, 0},
        {"a selection after it stays on its entry", 2, insertAtIt, 1, replaced, 2, 0},
        {"another message finds it gone", 2, [](CComboBox& l, QComboBox&) { return l.GetCount(); },
         2, removed, 1, 1},
        {"an insert elsewhere", 0,
         [](CComboBox& l, QComboBox&) { return l.InsertString(0, "Aardvark"); }, 0,
         {"Aardvark", "Hammer", "Nightstalker"}, 1, 1},
        {"the next turn of the event loop", 2,
         [](CComboBox&, QComboBox& w) {
             // Reads the count from the widget itself after the event loop has run, so no message
             // to the list can be what made the entry go.
             QCoreApplication::processEvents();
             return w.count();
         },
         2, removed, 1, 1},
        {"the popup opening", 0,
         [](CComboBox&, QComboBox& w) {
             // The rows are counted while the popup is open, since a user would see a deleted
             // entry there if opening did not remove it first.
             w.showPopup();
             const int rows = w.view()->model()->rowCount();
             w.hidePopup();
             return rows;
         },
         2, removed, 0, 1},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind. The count is read once, before the loop, and
        // index 0 is deleted that many times.
        for (int i = dlg.blue.GetCount(); i > 0; --i) dlg.blue.DeleteString(0);
        Fill({"Hammer", "Longsword", "Nightstalker"});
        dlg.blue.SetCurSel(c.selected);
        int rowsRemoved = 0;
        // Connected after the list has been emptied and filled again, so the removals of that
        // set-up are not counted.
        const QMetaObject::Connection watch =
            QObject::connect(BlueWidget()->model(), &QAbstractItemModel::rowsRemoved,
                             [&rowsRemoved] { ++rowsRemoved; });
        // The answer is the number of entries left, 2 of 3, as if the row had gone at once. In the
        // replaced cases it is still in the model at this point, because no removal is signalled
        // later either.
        EXPECT_EQ(dlg.blue.DeleteString(1), 2) << c.what;
        // Must be the first thing done to the list after the delete, as it is what decides between
        // replacing and removing. Reading the entries or the selection earlier would be another
        // message, and would settle the matter itself.
        EXPECT_EQ(c.then(dlg.blue, *BlueWidget()), c.answer) << c.what;
        EXPECT_EQ(ListEntries(dlg.blue), c.entries) << c.what;
        EXPECT_EQ(dlg.blue.GetCurSel(), c.selection) << c.what;
        EXPECT_EQ(rowsRemoved, c.removedRows) << c.what;
        // The handler holds a reference to this round's `rowsRemoved`, which ends with the round,
        // while the model lives on into the next.
        QObject::disconnect(watch);
    }
    // No case notifies, not even the one that loses its selection: these are changes made by code,
    // not choices of a user.
    EXPECT_TRUE(dlg.log.empty());
}

// With a reader about, a replaced entry is told as its row removed and inserted; a list whose
// popup nothing has asked for yet has no rows a reader knows, and must not build the popup to
// tell of them (from then on each change of its state would be told of every entry too).
TEST_F(DialogLayer, AReplacedEntryIsToldOnlyOfAPopupThatExists) {
    // Switches accessibility on by way of Qt's platform plugin, as a screen reader's arrival
    // would. Without that Qt sends no accessibility updates, and a count of 0 would prove nothing.
    QPlatformAccessibility* const readers =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    ASSERT_NE(readers, nullptr);
    readers->setActive(true);
    ASSERT_TRUE(QAccessible::isActive());
    static int told;  // by the handler, which can hold no state of its own
    // A static keeps its value from one run of the test to the next in the same process, so it is
    // set here and not by its initialiser.
    told = 0;
    // Lets through only the two kinds of table change that a replacement may report; other events,
    // such as changes of state or name, would blur the count.
    const auto countRows = [](QAccessibleEvent* e) {
        if (e->type() != QAccessible::TableModelChanged) return;
        const auto change = static_cast<QAccessibleTableModelChangeEvent*>(e)->modelChangeType();
        if (change == QAccessibleTableModelChangeEvent::RowsRemoved ||
            change == QAccessibleTableModelChangeEvent::RowsInserted)
            ++told;
    };
    // Qt has one update handler at a time and returns the one it replaces, which is kept so that
    // it can be put back at the end.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(countRows);
    const auto replace = [this] {
        EXPECT_EQ(dlg.blue.DeleteString(1), 2);
        EXPECT_EQ(dlg.blue.InsertString(1, "Longsword (KIA)"), 1);
    };
    Fill({"Hammer", "Longsword", "Nightstalker"});
    replace();
    // Looks for the popup's view among the children because asking the combo box for it with
    // view() would create it, and so spoil the very thing that is checked.
    EXPECT_EQ(BlueWidget()->findChild<QAbstractItemView*>(), nullptr);
    EXPECT_EQ(told, 0);
    // Called for its side effect: it builds the popup's view without showing it. From here on
    // there are rows that a reader can know.
    BlueWidget()->view();
    replace();
    // One row removed and one inserted. The second replacement writes the same text as is already
    // there, and is told all the same.
    EXPECT_EQ(told, 2);
    EXPECT_EQ(ListEntries(dlg.blue),
              (std::vector<std::string>{"Hammer", "Longsword (KIA)", "Nightstalker"}));
    QAccessible::installUpdateHandler(before);
    readers->setActive(false);
}

TEST_F(DialogLayer, SelectionFollowsTheListSemanticsAndNeverNotifies) {
    struct Step {
        const char* what;
        int (*op)(CComboBox&);
        int selection;
    };
    // One running story in which each step works on the list the last one left. From b, c, d with
    // d selected at 2, inserting a in front makes it 3, deleting a makes it 2 again, and deleting
    // c makes it 1. Deleting d itself then leaves no selection, so the order of the steps cannot
    // be changed.
    const Step steps[] = {
        {"adding to an empty list selects nothing", [](CComboBox& l) { return l.AddString("b"); },
         CB_ERR},
        {"add more", [](CComboBox& l) { return l.AddString("d") + l.AddString("c"); }, CB_ERR},
        {"select from code", [](CComboBox& l) { return l.SetCurSel(2); }, 2},
        {"insert before the selection", [](CComboBox& l) { return l.InsertString(0, "a"); }, 3},
        {"delete before the selection", [](CComboBox& l) { return l.DeleteString(0); }, 2},
        {"delete after the selection", [](CComboBox& l) { return l.DeleteString(1); }, 1},
        {"delete the selection", [](CComboBox& l) { return l.DeleteString(1); }, CB_ERR},
        {"select again", [](CComboBox& l) { return l.SetCurSel(0); }, 0},
        {"an index past the end clears it", [](CComboBox& l) { return l.SetCurSel(7); }, CB_ERR},
        {"a bad delete changes nothing", [](CComboBox& l) { return l.DeleteString(5); }, CB_ERR},
    };
    for (const Step& s : steps) {
        s.op(dlg.blue);
        EXPECT_EQ(dlg.blue.GetCurSel(), s.selection) << s.what;
        // The raw message has to give the same answer as the method, since code may use either
        // one.
        EXPECT_EQ(dlg.blue.SendMessage(CB_GETCURSEL), s.selection) << s.what;
    }
    EXPECT_TRUE(dlg.log.empty());
}

TEST_F(DialogLayer, AUsersChoiceByMouseNotifiesOnce) {
    Fill({"Hammer", "Longsword", "Nightstalker", "Tigershark"});
    // Selecting from code notifies nobody, so the log below holds the user's choice alone.
    dlg.blue.SetCurSel(0);
    QTest::mouseClick(dlg.blue.GetQWidget(), Qt::LeftButton);
    auto* view = BlueWidget()->view();
    ASSERT_TRUE(view->isVisible());
    // Qt ignores a mouse release in a popup for a short time after the click that opened it, so a
    // click on an entry straight away would choose nothing.
    WaitOutTheOpeningClick();
    const QRect item = view->visualRect(view->model()->index(2, 0));
    // The click goes to the viewport, because visualRect() gives the entry's place in the
    // viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"selchange 2"}));
    EXPECT_EQ(dlg.blue.GetCurSel(), 2);
}

TEST_F(DialogLayer, AUsersChoiceByKeyboardNotifies) {
    Fill({"Hammer", "Longsword", "Nightstalker"});
    dlg.blue.SetCurSel(0);
    dlg.blue.GetQWidget()->setFocus();
    // The list stays closed, so each Down moves the selection by one entry, from 0 to 1 to 2, and
    // each move is a choice of its own with its own notification.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"selchange 1", "selchange 2"}));
}

// The same key is sent twice: the first time it only closes the open list, the second time it
// reaches the dialog and ends it, with IDOK for either Enter key and IDCANCEL for Esc.
TEST_F(DialogLayer, EnterAndEscEndTheDialogOnlyWhileNoListIsOpen) {
    struct Case {
        Qt::Key key;
        int result;
    };
    for (const Case c :
         {Case{Qt::Key_Return, IDOK}, Case{Qt::Key_Enter, IDOK}, Case{Qt::Key_Escape, IDCANCEL}}) {
        // The round before ended its dialog, so each key needs a new one, filled again.
        Recreate();
        Fill({"Hammer", "Longsword"});
        dlg.blue.SetCurSel(0);
        OpenBlueList();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_FALSE(dlg.HasEnded()) << "the open list takes key " << c.key;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_TRUE(dlg.HasEnded()) << c.key;
        EXPECT_EQ(dlg.GetResult(), c.result) << c.key;
    }
}

TEST_F(DialogLayer, EveryPressIsOneClickInClientCoordinates) {
    QWidget* client = dlg.GetClientWidget();
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(120, 45));
    // A double click arrives as press, release, double-click, release.
    QTest::mouseDClick(client, Qt::LeftButton, {}, QPoint(120, 45));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(120, 45));
    // Leaves no line in the log: the map has an entry for the left button only.
    QTest::mouseClick(client, Qt::RightButton, {}, QPoint(5, 5));
    // A label is no control to the mouse: the press reaches the dialog.
    const QWidget* label = dlg.GetControlWidget(IDC_TYPE);
    // Two pixels inside the label's corner, so that the point lies on the label. The position
    // logged is still measured from the client area's corner, not from the label's.
    QTest::mouseClick(client, Qt::LeftButton, {}, label->geometry().topLeft() + QPoint(2, 2));
    const std::string labelClick =
        "click 1 " + std::to_string(label->x() + 2) + "," + std::to_string(label->y() + 2);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"click 1 120,45", "click 1 120,45", labelClick}));
}

// ProbeDlg's map has ID_FILE_NEW but neither ID_FILE_EXIT nor IDOK. The exit command therefore
// falls through both maps without effect, while IDOK is found in the base's and ends the dialog.
TEST_F(DialogLayer, MessagesFollowTheMapThenTheBaseMapsThenDefault) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0));   // own map
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0));  // nobody's: ignored
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"new"}));
    EXPECT_FALSE(dlg.HasEnded());

    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));  // the base dialog's map
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

TEST_F(DialogLayer, TheCloseBoxCloseFromTheSystemMenuAndAltF4AreCancel) {
    dlg.GetQDialog()->close();
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);

    Recreate();
    // In a system command the low four bits are masked off before comparing, so SC_CLOSE with 3
    // added still means close. A handler that compared the whole value would miss it.
    dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);  // the low bits are the system's
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);

    // Where the desktop leaves Alt+F4 to the window.
    Recreate();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
}

TEST_F(DialogLayer, AClickOnTheClientAreaTakesTheFocusBackFromTheMenuBar) {
    Fill({"Hammer", "Longsword"});
    // Gives the list the focus first, so that there is a known widget for it to come back to.
    dlg.blue.GetQWidget()->setFocus();
    // Alt+F opens File with the keyboard in the menu bar; the menu goes, the bar keeps it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    // Hidden directly and not with Esc, since Esc would hand the keyboard back by itself and leave
    // nothing for the click to do.
    QApplication::activePopupWidget()->hide();
    ASSERT_EQ(QApplication::focusWidget(), dlg.GetMenuBarWidget());

    QTest::mouseClick(dlg.GetClientWidget(), Qt::LeftButton, {}, QPoint(120, 45));
    EXPECT_EQ(QApplication::focusWidget(), dlg.blue.GetQWidget());
    // The click that fetches the focus back is not used up by that; the dialog gets it as a normal
    // click too.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"click 1 120,45"}));
}

TEST_F(DialogLayer, EveryWayOutOfTheMenusGivesTheKeyboardBack) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key altF{Qt::Key_F, Qt::AltModifier};
    const Key altH{Qt::Key_H, Qt::AltModifier};
    const Key esc{Qt::Key_Escape, {}};
    const Key f10{Qt::Key_F10, {}};
    const Key right{Qt::Key_Right, {}};
    // Each row is a series of keys that goes into the menus and out again: by Esc, by a second
    // F10, or after moving on from File to Help, either with Alt+H or with the Right key. The
    // second row goes in and out twice, to show that the first way out left nothing behind that
    // upsets the next.
    const std::vector<std::vector<Key>> ways = {
        {altF, esc}, {altF, esc, altH, esc}, {altF, altH, esc}, {f10, esc},
        {f10, f10},  {altF, right, esc},
    };
    Fill({"Hammer", "Longsword"});
    for (const auto& keys : ways) {
        dlg.blue.GetQWidget()->setFocus();
        for (const Key& k : keys) {
            QWidget* to = QApplication::activePopupWidget();
            // An open popup takes the keyboard, so the key goes to it if there is one and
            // otherwise to the widget with the focus, which may be the menu bar.
            QTest::keyClick(to ? to : QApplication::focusWidget(), k.key, k.modifiers);
        }
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << keys.size();
        EXPECT_EQ(QApplication::focusWidget(), dlg.blue.GetQWidget()) << keys.size();
        // The menu bar may keep an entry highlighted although the focus has left it, so that is
        // checked separately.
        EXPECT_EQ(static_cast<QMenuBar*>(dlg.GetMenuBarWidget())->activeAction(), nullptr);
    }
    EXPECT_FALSE(dlg.HasEnded());
}

// Holds back every key the window system delivers and hands them on later, in order, as posted
// events aimed at their first targets: what Qt's accessibility bridge does while a screen reader
// decides about each key. Keys taken as shortcuts never pass through it, as there.
class LateKeys : public QObject {
public:
    // A filter on the application sees an event before its target does, whichever object that is,
    // so it can stop a key before any handler acts on it.
    LateKeys() { qApp->installEventFilter(this); }
    ~LateKeys() override { qApp->removeEventFilter(this); }
    // Ends the holding for good: m_passing is not set back, so a test makes a new LateKeys for
    // each group of keys it wants late. postEvent() takes ownership of the event, hence release().
    // An event whose target has since been destroyed is dropped and freed when the list is
    // cleared.
    void HandOn() {
        m_passing = true;
        for (auto& [target, event] : m_held)
            if (target) QCoreApplication::postEvent(target, event.release());
        m_held.clear();
        QCoreApplication::processEvents();
    }

protected:
    // Returning true swallows the event, false lets it through. Only spontaneous events, those
    // from the window system, are held; keys that the program itself posts or sends pass.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (m_passing || !event->spontaneous()) return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // A copy is kept because the event belongs to whoever delivers it and is gone once this
        // delivery is over.
        m_held.emplace_back(target, std::make_unique<QKeyEvent>(
                                        key->type(), key->key(), key->modifiers(), key->text()));
        return true;
    }

private:
    bool m_passing = false;
    // The keys in the order they arrived, with their targets. The QPointer turns null if its
    // target is destroyed while the key waits.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_held;
};

TEST_F(DialogLayer, AMenuOpenedByAltAndAKeyStaysOpenWhenAReaderHandsOnTheAltLate) {
    // A busy reader hands on the Alt after the key, which opened the menu at once: the late Alt
    // is the same Alt, not Alt alone, and the menu stays open. Alt alone, late as every key
    // under a reader, still leaves the menus afterwards.
    Fill({"Hammer", "Longsword"});
    // Keys sent to the QWindow take the window system's way in, shortcuts included, and arrive as
    // spontaneous events. That is what LateKeys needs in order to hold them.
    QWindow* window = dlg.GetQDialog()->windowHandle();
    struct Case {
        Qt::Key key;
        QMenu* menu;
    };
    const Case cases[] = {
        {Qt::Key_F, dlg.GetMenuBarWidget()->actions().at(0)->menu()},
        {Qt::Key_Space, dlg.GetSystemMenu(FALSE)->GetQMenu()},
    };
    for (const Case& c : cases) {
        // Fingers may leave the two keys in either order, and the late Alt must not close the menu
        // in either case.
        for (const bool altUpFirst : {false, true}) {
            const std::string name = QKeySequence(c.key).toString().toStdString() +
                                     (altUpFirst ? ", Alt up first" : "");
            dlg.blue.GetQWidget()->setFocus();
            {
                // The inner scope removes this filter before the next LateKeys is installed, so
                // there is one of them at a time.
                LateKeys late;
                QTest::keyPress(window, c.key, Qt::AltModifier);  // Alt down, then the key
                ASSERT_EQ(QApplication::activePopupWidget(), c.menu) << name;
                if (altUpFirst) {
                    QTest::keyRelease(window, Qt::Key_Alt);
                    QTest::keyRelease(window, c.key);
                } else {
                    QTest::keyRelease(window, c.key, Qt::AltModifier);  // the key up, Alt up
                }
                late.HandOn();
            }
            EXPECT_EQ(QApplication::activePopupWidget(), c.menu) << name;

            LateKeys late;
            QTest::keyClick(window, Qt::Key_Alt);
            late.HandOn();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
            // Checked for the menu's sake, but it also means that the next round starts with no
            // menu open.
            EXPECT_EQ(QApplication::focusWidget(), dlg.blue.GetQWidget()) << name;
        }
    }
}

TEST_F(DialogLayer, MenusAndBoxesAreInTheDialogsFont) {
    const QFont font = dlg.GetQDialog()->font();
    ASSERT_EQ(font.family(), "Carlito");
    ASSERT_EQ(font.pixelSize(), 11);
    std::vector<QMenu*> menus{dlg.GetSystemMenu(FALSE)->GetQMenu()};
    for (QAction* popup : dlg.GetMenuBarWidget()->actions()) menus.push_back(popup->menu());
    for (QMenu* menu : menus) EXPECT_EQ(menu->font(), font) << menu->title().toStdString();
    Fill({"Hammer"});
    OpenBlueList();  // a list's popup takes its list's font
    EXPECT_EQ(BlueWidget()->view()->font(), font);
    // Closes the list's popup, so that the message box below does not open while another popup
    // holds the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // MessageBox() does not return until the box is answered, so the checks are queued beforehand
    // and run in the box's own event loop. The click on No at their end is what lets the call
    // return.
    QTimer::singleShot(0, dlg.GetQDialog(), [&] {
        auto* box = qobject_cast<QMessageBox*>(ActiveModal());
        ASSERT_NE(box, nullptr);
        for (QWidget* w : box->findChildren<QWidget*>()) EXPECT_EQ(w->font(), font);
        // The buttons carry their words only.
        for (QAbstractButton* button : box->buttons()) EXPECT_TRUE(button->icon().isNull());
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.MessageBox("Blue wins! Play again?", "Play again?", MB_YESNO), IDNO);
}

TEST_F(DialogLayer, MenuBarCommandsAndSystemMenuEntriesReachTheWindow) {
    CMenu* system = dlg.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetMenuItemCount(), 2);  // Minimize, Close
    EXPECT_EQ(system->GetMenuItemID(0), SC_MINIMIZE);

    const QList<QAction*> popups = dlg.GetMenuBarWidget()->actions();
    ASSERT_EQ(popups.size(), 2);
    // The ampersand marks the letter that opens the menu with Alt, so losing it would break Alt+F
    // while the menu still looked much the same.
    EXPECT_EQ(popups[0]->text(), "&File");
    EXPECT_EQ(popups[1]->text(), "&Help");
    QAction* fileNew = popups[0]->menu()->actions().at(0);
    EXPECT_EQ(fileNew->text(), "&New");
    // Triggering the action has to come out as a WM_COMMAND with the entry's id, which the probe's
    // map turns into the "new" in the log.
    fileNew->trigger();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"new"}));

    // Alt+Space opens the system menu; its Minimize minimises the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    QMenu* shown = system->GetQMenu();
    ASSERT_TRUE(shown->isVisible());
    QTest::mouseClick(shown, Qt::LeftButton, {},
                      shown->actionGeometry(shown->actions()[0]).center());
    EXPECT_TRUE(dlg.IsIconic());
    EXPECT_FALSE(dlg.HasEnded());

    EXPECT_EQ(dlg.GetSystemMenu(TRUE), nullptr);  // revert: the standard entries again
    // `system` was fetched before the revert and is used after it, so the menu object must outlive
    // the revert and show the standard entries again.
    EXPECT_EQ(system->GetMenuItemCount(), 2);
}

TEST_F(DialogLayer, DataExchangeWritesDecimalAndReadingFailsOnAnythingElse) {
    dlg.damage = -17;
    dlg.type = "Boarding craft";
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    auto* edit = static_cast<QLineEdit*>(dlg.GetControlWidget(IDC_DAMAGE));
    EXPECT_EQ(edit->text(), "-17");
    EXPECT_EQ(static_cast<QLabel*>(dlg.GetControlWidget(IDC_TYPE))->text(), "Boarding craft");

    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Spaces around the number and a plus sign are accepted. An empty field, letters after the
    // digits and a number too large for an int (99999999999 is above 2147483647) make UpdateData
    // fail.
    for (const Case c :
         {Case{"42", true, 42}, Case{" 7 ", true, 7}, Case{"+3", true, 3}, Case{"", false, 0},
          Case{"12a", false, 0}, Case{"99999999999", false, 0}}) {
        // Reset each time, so that a value left from the case before cannot pass for one that was
        // read.
        dlg.damage = 0;
        edit->setText(c.text);
        EXPECT_EQ(dlg.UpdateData(TRUE) != FALSE, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(dlg.damage, c.value) << c.text;
        }
    }
    // OK reads the controls back first: a field that does not read keeps the dialog open.
    edit->setText("x");
    dlg.OnOK();
    EXPECT_FALSE(dlg.HasEnded());
}

TEST_F(DialogLayer, MessageBoxesAreAnsweredByTheSeamOrByTheirButtons) {
    std::vector<std::string> asked;
    // With a responder set, MessageBox() shows no window and returns what the responder answers.
    // The type logged as 4 is MB_YESNO.
    CWnd::SetMessageBoxResponder([&](const CString& text, const CString& caption, UINT type) {
        asked.push_back(std::string(text) + "|" + std::string(caption) + "|" +
                        std::to_string(type));
        return IDNO;
    });
    EXPECT_EQ(dlg.MessageBox("Blue wins! Play again?", "Play again?", MB_YESNO), IDNO);
    EXPECT_EQ(asked, (std::vector<std::string>{"Blue wins! Play again?|Play again?|4"}));

    // An empty responder brings the real boxes back, which the second half of the test needs.
    CWnd::SetMessageBoxResponder({});
    QString shownText;
    QTimer::singleShot(0, dlg.GetQDialog(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->windowTitle() + "|" + box->text();
        // Esc gives no answer to a yes/no question.
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(box->isVisible());
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.MessageBox("Red wins! Play again?", "Play again?", MB_YESNO), IDYES);
    EXPECT_EQ(shownText, "Play again?|Red wins! Play again?");
}

TEST(DialogLayerModal, DoModalRunsUntilEndDialogAndDestroysTheWindow) {
    ProbeDlg dlg;
    QObject context;  // the timer dies with the test
    // Fires once DoModal() runs its event loop; the Esc it sends is what ends that loop.
    QTimer::singleShot(0, &context, [] {
        ASSERT_NE(ActiveModal(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The CDialog object outlives its window. After DoModal() both the dialog and its bound list
    // must answer null, so that no pointer to a destroyed widget remains.
    EXPECT_EQ(dlg.GetQDialog(), nullptr);
    EXPECT_EQ(dlg.blue.GetQWidget(), nullptr);  // bound members forget the window
}

TEST(DialogLayerModal, AnUnknownTemplateMakesNoWindow) {
    // The constructor accepts an id without a template; the failure shows when the window is to be
    // made, as -1, which is neither IDOK nor IDCANCEL.
    CDialog dlg(4711);
    EXPECT_EQ(dlg.DoModal(), -1);
}

}  // namespace

// The program's icon offers its two pictures exactly; any other size is sampled from the nearest
// larger picture, so pixel art keeps its hard edges and its colours. (Compared premultiplied, the
// form every pixmap holds.)
TEST(ProgramIcon, HoldsItsTwoPicturesAndSamplesOtherSizes) {
    // Reads the picture for a size straight from the resources, as the standard to compare with.
    // It is converted to the same format as the icon's output, because images in different formats
    // do not compare equal.
    const auto art = [](int size) {
        return ReadResourceImage(QStringLiteral(":/res/icons/128_%1.png").arg(size), "png")
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const HICON icon = LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    for (int size : {16, 32}) {
        ASSERT_FALSE(art(size).isNull()) << size;
        EXPECT_EQ(icon->pixmap(QSize(size, size))
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  art(size))
            << size;
    }

    // Sampling copies pixels, so a scaled picture can hold no colour that its source lacks, while
    // smoothing mixes new ones. 22 lies between 16 and 32, so the 32-pixel picture is the source.
    std::set<QRgb> artColours;
    const QImage art32 = art(32);
    for (int y = 0; y < art32.height(); ++y)
        for (int x = 0; x < art32.width(); ++x) artColours.insert(art32.pixel(x, y));
    const QImage shown =
        icon->pixmap(QSize(22, 22)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shown.size(), QSize(22, 22));
    // Counts pixels, not colours: each comparison adds 1 when the pixel's colour is not in the
    // drawing.
    int foreign = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) foreign += !artColours.count(shown.pixel(x, y));
    EXPECT_EQ(foreign, 0) << "the 22 px picture was smoothed";
}

// On a denser screen the icon is drawn from its drawing at that many device pixels, not from its
// own size magnified; it still offers only its own two sizes.
TEST(ProgramIcon, DenserScreensGetTheIconDrawnAtTheirSize) {
    const HICON icon = LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    const struct {
        int size;
        int ratio;
        int drawn;
    } cases[] = {{32, 2, 64}, {32, 3, 96}, {16, 2, 32}, {16, 3, 48}};
    // `drawn` is the size times the ratio: 32 at 3x needs the drawing of 96 pixels, 16 at 3x that
    // of 48.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " px at " << c.ratio << "x");
        const QImage art =
            ReadResourceImage(QStringLiteral(":/res/icons/128_%1.png").arg(c.drawn), "png")
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(art.size(), QSize(c.drawn, c.drawn));
        QImage shown(art.size(), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, the painter works in logical pixels: a square of 32 at ratio 3
        // covers the image's full 96 device pixels.
        shown.setDevicePixelRatio(c.ratio);
        // A new QImage holds undefined pixels, and the icon is blended onto what is there, so the
        // image must start out transparent.
        shown.fill(Qt::transparent);
        {
            // The painter has its own scope so that it has finished with the image before the
            // image is changed and compared.
            QPainter p(&shown);
            icon->paint(&p, QRect(0, 0, c.size, c.size));
        }
        shown.setDevicePixelRatio(1);
        EXPECT_EQ(shown, art);
    }
}

// Where the desktop draws no title bar (Wayland without server-side frames), the layer draws its
// own: the template's caption in full and only the buttons the window has, never a maximise
// button, and the client area as the template has it.
class OwnTitleBar : public ::testing::Test {
protected:
    // The setting is not tied to one window, so it is made before the test creates its dialogs and
    // taken back in TearDown(); otherwise later tests would get windows with these bars too.
    void SetUp() override { SetOwnTitleBars(true); }
    void TearDown() override {
        CWnd::SetMessageBoxResponder({});
        SetOwnTitleBars(false);
    }

    // For windows that are no CDialog, such as a message box, and so have no GetTitleBar(). Goes
    // through the child widgets and gives the first that is a TitleBar, or null.
    static TitleBar* BarOf(QWidget* window) {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* bar = dynamic_cast<TitleBar*>(child)) return bar;
        return nullptr;
    }
    // The caption is drawn whole in the room the bar leaves it.
    static void ExpectWholeCaption(TitleBar* bar, const QString& caption) {
        EXPECT_EQ(bar->window()->windowTitle(), caption);
        EXPECT_LE(bar->fontMetrics().horizontalAdvance(caption), bar->CaptionRect().width())
            << caption.toStdString();
    }
};

TEST_F(OwnTitleBar, CarriesTheTemplatesCaptionAndButtonsOnly) {
    const struct {
        UINT id;
        const char* caption;
        bool minimize;
        QSize client;
    } windows[] = {{IDD_BATTLE_DIALOG, "Orvane", true, {932, 600}},
                   {IDD_ABOUTBOX, "About Orvane", false, {200, 176}}};
    for (const auto& row : windows) {
        SCOPED_TRACE(row.caption);
        CDialog dlg(row.id);
        ASSERT_TRUE(dlg.Create());
        // Waits until the window is on the screen, so that the positions read below are those of a
        // finished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetQDialog()));
        EXPECT_TRUE(dlg.GetQDialog()->windowFlags() & Qt::FramelessWindowHint);
        auto* bar = dynamic_cast<TitleBar*>(dlg.GetTitleBar());
        ASSERT_NE(bar, nullptr);
        ExpectWholeCaption(bar, QString::fromUtf8(row.caption));
        EXPECT_EQ(bar->MinimizeButton() != nullptr, row.minimize);
        ASSERT_NE(bar->CloseButton(), nullptr);
        EXPECT_EQ(dlg.GetClientWidget()->size(), row.client);
        // The bar is at the top inside the window's edge, above the menu bar and the client area.
        EXPECT_EQ(bar->mapTo(dlg.GetQDialog(), QPoint(0, 0)),
                  QPoint(TitleBar::kEdge, TitleBar::kEdge));
        EXPECT_GE(dlg.GetClientWidget()->mapTo(dlg.GetQDialog(), QPoint(0, 0)).y(), bar->height());
        // The drawn button has to end the dialog just as the desktop's close box does, with
        // IDCANCEL.
        QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
        EXPECT_TRUE(dlg.HasEnded());
        EXPECT_EQ(dlg.GetResult(), IDCANCEL);
        dlg.DestroyWindow();
    }
}

TEST_F(OwnTitleBar, TheSystemMenuIsOnTheBarsIconAndNotAlsoOnTheMenuBar) {
    CDialog dlg(IDD_BATTLE_DIALOG);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetQDialog()));
    auto* bar = dynamic_cast<TitleBar*>(dlg.GetTitleBar());
    // The test for null comes first, so a missing bar fails here and is not dereferenced.
    ASSERT_TRUE(bar && bar->MenuButton());
    EXPECT_EQ(dlg.GetSystemMenuButton(), bar->MenuButton());
    auto* menuBar = static_cast<QMenuBar*>(dlg.GetMenuBarWidget());
    // Without a bar of its own the window can have the system menu's button in this corner; with
    // one, a second button for the same menu would be too many.
    EXPECT_EQ(menuBar->cornerWidget(Qt::TopLeftCorner), nullptr);
    QTest::mouseClick(bar->MenuButton(), Qt::LeftButton);
    QMenu* menu = dlg.GetSystemMenu(FALSE)->GetQMenu();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    dlg.DestroyWindow();
}

// Luminance contrast as the readability guidelines define it.
static double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve for one channel between 0 and 1, since luminance is a weighted sum
        // of linear light. The weights below add up to 1, so white has luminance 1.
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TitleBarColours, TheCaptionReadsOnTheBarActiveAndInactive) {
    const QPalette palette = QApplication::palette();
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        const TitleBarColours c = TitleBarColours::Of(active);
        // 4.5 is the guidelines' minimum for text of normal size. The colours are palette roles,
        // so they are looked up in the palette in use, and a change of palette can make this fail
        // without a change to the bar.
        EXPECT_GE(Contrast(palette.color(c.caption), palette.color(c.face)), 4.5);
        EXPECT_GE(Contrast(palette.color(c.caption), palette.color(c.button)), 4.5);
    }
    // The two states differ where the desktop's bars differ: in the caption.
    EXPECT_NE(palette.color(TitleBarColours::Of(true).caption),
              palette.color(TitleBarColours::Of(false).caption));
}

TEST_F(OwnTitleBar, MinimiseButtonMinimises) {
    CDialog dlg(IDD_BATTLE_DIALOG);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.GetQDialog()));
    auto* bar = dynamic_cast<TitleBar*>(dlg.GetTitleBar());
    ASSERT_TRUE(bar && bar->MinimizeButton());
    QTest::mouseClick(bar->MinimizeButton(), Qt::LeftButton);
    // Minimised but not ended: the button must not go the way of the close button beside it.
    EXPECT_TRUE(dlg.IsIconic());
    EXPECT_FALSE(dlg.HasEnded());
    dlg.DestroyWindow();
}

TEST_F(OwnTitleBar, AYesNoBoxShowsItsWholeCaptionAndNoCloseBox) {
    CDialog dlg(IDD_BATTLE_DIALOG);
    ASSERT_TRUE(dlg.Create());
    // Set by the checks in the timer once they have got that far, so that the test cannot pass on
    // the answer alone without having looked at the box.
    bool checked = false;
    QTimer::singleShot(0, dlg.GetQDialog(), [&] {
        auto* box = qobject_cast<QMessageBox*>(ActiveModal());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
        TitleBar* bar = BarOf(box);
        ASSERT_NE(bar, nullptr);
        ExpectWholeCaption(bar, QStringLiteral("Play again?"));
        EXPECT_TRUE(bar->isVisible());
        // The bar spans the box's width less the edge on both sides, so it has to follow the size
        // that the box takes from its text.
        EXPECT_EQ(bar->geometry(), QRect(TitleBar::kEdge, TitleBar::kEdge,
                                         box->width() - 2 * TitleBar::kEdge, bar->height()));
        // A yes/no question has no answer that closing could stand for, so there is no close
        // button, just as Esc does nothing there.
        EXPECT_EQ(bar->CloseButton(), nullptr);
        EXPECT_EQ(bar->MinimizeButton(), nullptr);
        checked = true;
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.MessageBox("Blue wins! Play again?", "Play again?", MB_YESNO), IDNO);
    EXPECT_TRUE(checked);
    dlg.DestroyWindow();
}
