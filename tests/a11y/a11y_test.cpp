// What a screen reader learns of the main dialog: what each list and figure is called, what it
// shows and what labels it, and the descriptions of the lists and the board as the game goes on.
// (What a reader is told when the player chooses a ship reaches no one here: Qt sends no
// accessibility news without a platform bridge. The end-to-end reader tests hear it.)
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <ostream>

#include "platform/winapp.h"
#include "res/resource.h"
#include "support/dialog_driver.h"
#include "ui/battle_dlg.h"

namespace {

QAccessibleInterface* Accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The texts of the labels a control is labelled by.
QStringList LabelTexts(QAccessibleInterface* control) {
    QStringList out;
    for (const auto& [label, relation] : control->relations(QAccessible::Label))
        if (auto* w = qobject_cast<QLabel*>(label->object())) out << w->text();
    return out;
}

// What a reader reads as the control's content: its text, or its name where it has no text.
QString Shown(QAccessibleInterface* iface) {
    if (QAccessibleTextInterface* text = iface->textInterface())
        return text->text(0, text->characterCount());
    return iface->text(QAccessible::Name);
}

class Accessibility : public CBattleDlgTest {
protected:
    QAccessibleInterface* Control(int id) { return Accessible(dlg.GetControlWidget(id)); }
    QString Read(int id, QAccessible::Text text) { return Control(id)->text(text); }
    QAccessibleInterface* Board() { return Accessible(dlg.m_board.GetQWidget()); }
    QString BoardDescription() { return Board()->text(QAccessible::Description); }
    // Shift+Tab from the Blue list to the board, and Tab back.
    void TheKeyboardVisitsTheBoard() {
        dlg.List(Side::Blue).GetQWidget()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), dlg.m_board.GetQWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dlg.List(Side::Blue).GetQWidget());
    }
};

TEST_F(Accessibility, ListsAndTypeAreCalledByWhatTheyShowFiguresByTheirLabels) {
    struct Case {
        int id;
        const char* name;
        const char* label;
        const char* shows;  // at the start: Hammer and Ranger selected, Ranger's figures
    };
    const Case cases[] = {
        {IDC_BLUE_LIST, "Hammer", "United America:", "Hammer"},
        {IDC_RED_LIST, "Ranger", "Europe:", "Ranger"},
        {IDC_TYPE, "Fighter", "Type:", "Fighter"},
        {IDC_DAMAGE, "Damage", "Damage:", "0"},
        {IDC_EXPERIENCE, "Experience", "Experience:", "85"},
        {IDC_MORALE, "Morale", "Morale:", "90"},
        {IDC_TROOPS, "Troops", "Troops:", "0"},
        {IDC_TROOP_EXPERIENCE, "Troop experience", "Troop experience:", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.id, QAccessible::Name), QString(c.name));
        EXPECT_EQ(Shown(Control(c.id)), QString(c.shows));
        EXPECT_EQ(LabelTexts(Control(c.id)), QStringList{c.label});
    }
    // The type is read by its own words, not described by them.
    EXPECT_EQ(Read(IDC_TYPE, QAccessible::Description), "");

    // Whatever the template gains later: nothing the keyboard reaches goes unnamed. What it
    // reaches holds at least the lists and the figures, so this cannot pass by finding nothing.
    QList<QWidget*> reached;
    for (QWidget* w : dlg.GetClientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        reached << w;
        EXPECT_FALSE(Accessible(w)->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className();
    }
    for (const Case& c : cases) {
        if (c.id == IDC_TYPE) continue;  // read where it stands, never reached
        EXPECT_TRUE(reached.contains(dlg.GetControlWidget(c.id))) << c.name;
    }

    // A list's children: the open list, walked while it is dropped down, and the entry shown.
    QAccessibleInterface* list = Control(IDC_BLUE_LIST);
    ASSERT_EQ(list->childCount(), 2);
    auto* view = static_cast<QComboBox*>(dlg.m_blueList.GetQWidget())->view();
    EXPECT_EQ(list->child(0)->object(), view);
    QAccessibleInterface* entry = list->child(1);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(entry->text(QAccessible::Name), "Hammer");
    EXPECT_TRUE(entry->state().selected);
    EXPECT_EQ(entry->parent(), list);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list->indexOfChild(list->child(i)), i);
    list->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(view->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(dlg.HasEnded());

    // What is shown follows the panel: a troop carrier's entry, type and troops.
    Choose(Side::Blue, 4);  // UESC Montana
    EXPECT_EQ(Shown(Control(IDC_BLUE_LIST)), "UESC Montana");
    EXPECT_EQ(Read(IDC_BLUE_LIST, QAccessible::Name), "UESC Montana");
    EXPECT_EQ(entry->text(QAccessible::Name), "UESC Montana");
    EXPECT_EQ(Read(IDC_TYPE, QAccessible::Name), "Shuttle");
    EXPECT_EQ(Shown(Control(IDC_TROOPS)), "150");
}

TEST_F(Accessibility, FigureIsReadWithoutTheSelectionItTakesOnFocus) {
    Choose(Side::Blue, 4);  // UESC Montana, 150 troops
    // Tab to the troops: the edit selects its whole text, as edits do on keyboard focus.
    auto* troops = static_cast<QLineEdit*>(dlg.GetControlWidget(IDC_TROOPS));
    while (QApplication::focusWidget() != troops)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(troops->hasSelectedText());

    QAccessibleInterface* figure = Accessible(troops);
    EXPECT_TRUE(figure->state().readOnly);
    EXPECT_EQ(figure->text(QAccessible::Value), "150");
    QAccessibleTextInterface* text = figure->textInterface();
    ASSERT_NE(text, nullptr);
    // Reported, that selection had readers say each figure three times over, with "selected".
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(text->text(0, text->characterCount()), "150");
}

TEST_F(Accessibility, TheBoardSaysWhatItIsForUntilTheKeyboardHasBeenThere) {
    const QString turn = "Blue (United America) to move; selected ship: Hammer";
    EXPECT_TRUE(BoardDescription().startsWith("Your moves by keys: the arrows move a target"));
    EXPECT_TRUE(BoardDescription().endsWith(" F1 says the keys. " + turn))
        << BoardDescription().toStdString();
    TheKeyboardVisitsTheBoard();
    EXPECT_EQ(BoardDescription(), turn);
    // Not again in a new game: the player knows the board by then.
    dlg.SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(BoardDescription(), turn);
}

TEST_F(Accessibility, DescriptionsFollowTheTurnAndTheSelection) {
    EXPECT_EQ(Board()->text(QAccessible::Name), "Board");

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* board;
        const char* blue;  // the lists' descriptions: the type shown, and the turn
        const char* red;
    };
    const char* const start = "Blue (United America) to move; selected ship: Hammer";
    const Step steps[] = {
        {"at the start", [] {}, start, "Bomber; Blue to move", "Fighter"},
        {"Blue chooses a ship", [&] { Choose(Side::Blue, 2); },
         "Blue (United America) to move; selected ship: Nightstalker",
         "Light fighter; Blue to move", "Fighter"},
        {"Blue's Hammer attacks Ranger and is destroyed",
         [&] {
             Choose(Side::Blue, 0);
             CShip& hammer = dlg.Ship(Side::Blue, 0);
             CShip& ranger = dlg.Ship(Side::Red, 0);
             hammer.damage = 95;
             ranger.x = hammer.x + 20;
             ranger.y = hammer.y;
             ClickBoard(hammer.x + 10, hammer.y);
         },
         // After the kill Blue's list moved on to the next entry, Longsword. The focus went
         // with the turn to Red's list, whose description tells no move: readers hear the move
         // once, as news, not again each time the focus comes back.
         "Red (Europe) to move; selected ship: Ranger", "Fighter", "Fighter; Red to move"},
        {"Red chooses a ship", [&] { Choose(Side::Red, 2); },
         "Red (Europe) to move; selected ship: Falcon", "Fighter", "Light fighter; Red to move"},
        {"Red moves", [&] { PassTurn(Side::Red); },
         "Blue (United America) to move; selected ship: Longsword",
         "Fighter; Blue to move", "Light fighter"},
        {"Blue chooses its destroyed ship", [&] { Choose(Side::Blue, 0); },
         "Blue (United America) to move; selected ship: Hammer (KIA)", "Bomber; Blue to move",
         "Light fighter"},
        {"the list loses its selection",
         [&] {
             dlg.m_blueList.SetCurSel(-1);
             dlg.OnSelchangeBlueList();
         },
         "Blue (United America) to move; no ship selected", "Blue to move", "Light fighter"},
        {"File > New after Red has moved",
         [&] {
             dlg.m_blueList.SetCurSel(1);
             PassTurn(Side::Blue);
             dlg.SendMessage(WM_COMMAND, ID_FILE_NEW);
         },
         start, "Bomber; Blue to move", "Fighter"},
    };
    // The board says what it is for until the keyboard has been there.
    TheKeyboardVisitsTheBoard();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(BoardDescription(), QString(step.board));
        EXPECT_EQ(Read(IDC_BLUE_LIST, QAccessible::Description), QString(step.blue));
        EXPECT_EQ(Read(IDC_RED_LIST, QAccessible::Description), QString(step.red));
    }
}

}  // namespace
