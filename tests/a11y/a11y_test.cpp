// What a screen reader learns of the main dialog: the name of every list and figure, and the
// board's description of whose turn it is and which ship is selected, as the game goes on.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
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

class Accessibility : public CBattleDlgTest {
protected:
    QString Read(int id, QAccessible::Text text) {
        QAccessibleInterface* iface = Accessible(dlg.GetControlWidget(id));
        return iface ? iface->text(text) : QStringLiteral("<no interface>");
    }
    QString BoardDescription() {
        return Accessible(dlg.GetClientWidget())->text(QAccessible::Description);
    }
};

TEST_F(Accessibility, EveryListAndFigureIsNamedByItsLabelAndStillShowsItsValue) {
    struct Case {
        int id;
        const char* name;
        const char* label;
        QAccessible::Text shows;  // where a reader finds what the control shows
        const char* value;        // at the start: Hammer and Ranger selected, Ranger's figures
    };
    const Case cases[] = {
        {IDC_BLUE_LIST, "United America", "United America:", QAccessible::Value, "Hammer"},
        {IDC_RED_LIST, "Europe", "Europe:", QAccessible::Value, "Ranger"},
        {IDC_TYPE, "Type", "Type:", QAccessible::Description, "Fighter"},
        {IDC_DAMAGE, "Damage", "Damage:", QAccessible::Value, "0"},
        {IDC_EXPERIENCE, "Experience", "Experience:", QAccessible::Value, "85"},
        {IDC_MORALE, "Morale", "Morale:", QAccessible::Value, "90"},
        {IDC_TROOPS, "Troops", "Troops:", QAccessible::Value, "0"},
        {IDC_TROOP_EXPERIENCE, "Troop experience", "Troop experience:", QAccessible::Value, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.id, QAccessible::Name), QString(c.name));
        EXPECT_EQ(Read(c.id, c.shows), QString(c.value));
        EXPECT_EQ(LabelTexts(Accessible(dlg.GetControlWidget(c.id))), QStringList{c.label});
    }

    // Whatever the template gains later: nothing the keyboard reaches goes unnamed.
    for (QWidget* w : dlg.GetClientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->property("tabStop").toBool()) continue;
        EXPECT_FALSE(Accessible(w)->text(QAccessible::Name).isEmpty())
            << w->property("controlId").toInt();
    }

    // A reader opens a list and walks its entries as a player's keys do.
    QAccessibleInterface* list = Accessible(dlg.m_blueList.GetQWidget());
    ASSERT_EQ(list->childCount(), 1);
    auto* view = static_cast<QComboBox*>(dlg.m_blueList.GetQWidget())->view();
    EXPECT_EQ(list->child(0)->object(), view);
    EXPECT_EQ(list->indexOfChild(list->child(0)), 0);
    list->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(view->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(dlg.HasEnded());

    // The values follow the panel: a troop carrier's type and troops.
    Choose(Side::Blue, 4);  // UESC Montana
    EXPECT_EQ(Read(IDC_BLUE_LIST, QAccessible::Value), "UESC Montana");
    EXPECT_EQ(Read(IDC_TYPE, QAccessible::Description), "Shuttle");
    EXPECT_EQ(Read(IDC_TROOPS, QAccessible::Value), "150");
    EXPECT_EQ(Read(IDC_TYPE, QAccessible::Name), "Type");
}

TEST_F(Accessibility, BoardDescriptionFollowsTheTurnAndTheSelection) {
    EXPECT_EQ(Accessible(dlg.GetClientWidget())->text(QAccessible::Name), "Board");

    const char* const start = "Blue (United America) to move; selected ship: Hammer";
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* description;
    };
    const Step steps[] = {
        {"at the start", [] {}, start},
        {"Blue chooses a ship", [&] { Choose(Side::Blue, 2); },
         "Blue (United America) to move; selected ship: Nightstalker"},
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
         "Red (Europe) to move; selected ship: Ranger"},
        {"Red chooses a ship", [&] { Choose(Side::Red, 2); },
         "Red (Europe) to move; selected ship: Falcon"},
        // After the kill Blue's list moved on to the next entry.
        {"Red moves", [&] { PassTurn(Side::Red); },
         "Blue (United America) to move; selected ship: Longsword"},
        {"Blue chooses its destroyed ship", [&] { Choose(Side::Blue, 0); },
         "Blue (United America) to move; selected ship: Hammer (KIA)"},
        {"the list loses its selection",
         [&] {
             dlg.m_blueList.SetCurSel(-1);
             dlg.OnSelchangeBlueList();
         },
         "Blue (United America) to move; no ship selected"},
        {"File > New after Red has moved",
         [&] {
             dlg.m_blueList.SetCurSel(1);
             PassTurn(Side::Blue);
             dlg.SendMessage(WM_COMMAND, ID_FILE_NEW);
         },
         start},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(BoardDescription(), QString(step.description));
    }
}

}  // namespace
