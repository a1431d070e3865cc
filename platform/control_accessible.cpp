// The accessible interface of the dialog layer's drop-down lists.
#include "platform/control_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace {

// Qt on Linux reports a combo box's selected entry as its name and leaves the label to the
// label relation alone. A dialog list is named by its label and shows its entry as its value,
// which is also what Qt does on the other desktops; the label relation stays as well.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return List()->currentText();
        if (t == QAccessible::Name && !List()->accessibleName().isEmpty())
            return List()->accessibleName();
        return QAccessibleWidget::text(t);
    }

    // The open list: a reader walks its entries while it is dropped down.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            List()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

// Every combo box of the program is a dialog list: the layer makes no other. Asking by class
// rather than by our own subclass also holds while the list is still being constructed.
QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
    if (auto* list = qobject_cast<QComboBox*>(object); list && !list->isEditable())
        return new ListAccessible(list);
    return nullptr;
}

}  // namespace

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ControlFactory);
        return true;
    }();
    (void)installed;
}

void DescribeNamedText(QLabel* text) {
    // A reader announces every change of a description; an unchanged one is not set again.
    if (!text->accessibleName().isEmpty() && text->accessibleDescription() != text->text())
        text->setAccessibleDescription(text->text());
}
