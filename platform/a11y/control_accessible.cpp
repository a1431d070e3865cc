// The accessible interfaces of the dialog layer's drop-down lists and read-only figures.
#include "platform/a11y/control_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include "platform/a11y/reader_events.h"
#include "platform/framework/widget_role.h"

namespace {

// What the dialog layer has said of each control, for the reader that asks (CWnd).
QHash<const QWidget*, QString>& Descriptions() {
    static QHash<const QWidget*, QString> descriptions;
    return descriptions;
}

}  // namespace

void SetReaderDescription(QWidget* widget, const QString& description) {
    auto& descriptions = Descriptions();
    const auto it = descriptions.find(widget);
    if (it != descriptions.end()) {
        *it = description;
        return;
    }
    descriptions.insert(widget, description);
    QObject::connect(widget, &QObject::destroyed, [widget] { Descriptions().remove(widget); });
}

QString ReaderDescription(const QWidget* widget) {
    return Descriptions().value(widget);
}

namespace {

// A text that readers may read but not change: all of it, and no selection.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    // On the screen, as readers want them: flat review finds a text's characters by place.
    QRect characterRect(int offset) const override {
        const QString shown = Shown();
        const QWidget* widget = Face();
        if (!widget || offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics = widget->fontMetrics();
        const QRect area = TextArea();
        const QRect local(area.left() + metrics.horizontalAdvance(shown.left(offset)), area.top(),
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(widget->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString shown = Shown();
        for (int i = 0; i < shown.size(); ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    ~ReadOnlyText() = default;
    virtual QString Shown() const = 0;
    // The widget that shows the text, and where on it the text starts, in its coordinates.
    virtual const QWidget* Face() const = 0;
    virtual QRect TextArea() const = 0;
};

// Where a closed list draws its entry.
QRect ListTextArea(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    option.currentText = list->currentText();
    return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         list);
}

// The entry a list shows, as the list's child: the selected entry, where readers look for it
// besides the list's name. Its text changes whenever the list shows another entry.
class ShownEntryAccessible : public QAccessibleInterface, public ReadOnlyText {
public:
    ShownEntryAccessible(QComboBox* list, QAccessibleInterface* parent)
        : m_list(list), m_parent(parent) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                               : nullptr;
    }
    bool isValid() const override { return !m_list.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_parent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && m_list ? m_list->currentText() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // It is the face of the closed list.
    QRect rect() const override { return m_parent->rect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.selected = m_list && m_list->currentIndex() >= 0;
        s.readOnly = true;
        s.invisible = !m_list || !m_list->isVisible();
        return s;
    }

private:
    QString Shown() const override { return m_list ? m_list->currentText() : QString(); }
    const QWidget* Face() const override { return m_list; }
    QRect TextArea() const override { return ListTextArea(m_list); }

    QPointer<QComboBox> m_list;
    QAccessibleInterface* m_parent;
};

class ListAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}
    ~ListAccessible() override {
        if (m_entry) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_entry));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // As Qt names its own lists on this desktop: by the entry shown, the label by the label
    // relation (a buddy). A name of the list's own comes first.
    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return List()->currentText();
        if (t == QAccessible::Name && List()->accessibleName().isEmpty())
            return List()->currentText();
        if (t == QAccessible::Description) return ReaderDescription(List());
        return QAccessibleWidget::text(t);
    }

    // The open list, where a reader walks the entries while it is dropped down, and the entry
    // shown while it is closed.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(List()->view());
        return index == 1 ? Entry() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child == m_entry) return 1;
        return child->object() == List()->view() ? 0 : -1;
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

    // The player chose an entry, which the list showed `before`. Qt's own news of it reaches
    // no reader on this desktop: it has no Selection interface to show the chosen child, and
    // Orca takes a list's change of name for noise. So the shown entry's text changes, as it
    // has, and the focus is announced again on the list, which readers present in full: label,
    // entry and description, as when the focus first came.
    void AnnounceChoice(const QString& before) {
        const QString now = List()->currentText();
        QAccessibleTextUpdateEvent changed(Entry(), 0, before, now);
        QAccessible::updateAccessibility(&changed);
        if (List()->hasFocus()) {
            QAccessibleEvent focus(List(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
    QString Shown() const override { return List()->currentText(); }
    const QWidget* Face() const override { return List(); }
    QRect TextArea() const override { return ListTextArea(List()); }
    QAccessibleInterface* Entry() const {
        if (!m_entry) {
            m_entry = new ShownEntryAccessible(List(), const_cast<ListAccessible*>(this));
            QAccessible::registerAccessibleInterface(m_entry);
        }
        return m_entry;
    }

    mutable QAccessibleInterface* m_entry = nullptr;
};

// Watches a list for the player's choices: what it showed before the key or click that chose,
// and the choice once the dialog has handled it (the panel, and with it the list's description,
// is written by then). And for its popup closing: Qt's entries of an item view call the view's
// current entry focused whether or not the view is shown or has the keyboard, so the open list's
// last entry would stay focused on the bus beside whatever has the keyboard after it closed.
// The closed popup lets go of its current entry; opening it makes the shown one current again.
class ChoiceWatcher : public QObject {
public:
    explicit ChoiceWatcher(QComboBox* list) : QObject(list), m_list(list) {
        list->installEventFilter(this);
        // The popup is made when it is first needed, as a child window of the list.
        for (QWidget* child : list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->installEventFilter(this);
        QObject::connect(
            list, &QComboBox::activated, this,
            [this] {
                if (auto* iface = dynamic_cast<ListAccessible*>(
                        QAccessible::queryAccessibleInterface(m_list)))
                    iface->AnnounceChoice(m_before);
                m_before = m_list->currentText();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_list) {
            // Return closes the popup first and reads the choice from its current entry after:
            // the entry is let go of once the list has handled the close.
            if (event->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isWindow()) {
                QPointer<QWidget> popup = static_cast<QWidget*>(watched);
                QTimer::singleShot(0, this, [this, popup] {
                    if (popup && !popup->isVisible()) LetGoOfEntry();
                });
            }
            return false;
        }
        switch (event->type()) {
            case QEvent::ChildAdded:
                if (QObject* child = static_cast<QChildEvent*>(event)->child();
                    child->isWidgetType())
                    child->installEventFilter(this);
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::Wheel:
            case QEvent::FocusIn:
                m_before = m_list->currentText();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void LetGoOfEntry() {
        QItemSelectionModel* model = m_list->view()->selectionModel();
        if (model && model->currentIndex().isValid())
            model->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    QComboBox* m_list;
    QString m_before;
};

// A read-only figure of the panel. Qt's own interface of a line edit reports the selection that
// the edit makes of its whole text on keyboard focus, and Orca reads it out before, around and
// after the figure ("150 selected Troops: read only text. 15 selected."). The selection is the
// edit's own habit, nothing the player did: readers get the figure once, whole, with its label.
class FigureAccessible : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit FigureAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        if (t == QAccessible::Description) return ReaderDescription(Edit());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Edit()->isReadOnly();
        return s;
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Shown() const override { return Edit()->text(); }
    const QWidget* Face() const override { return Edit(); }
    // A line edit keeps its text 2 pixels in from the side and 1 from the top, inside its
    // frame and margins; the figures start at the top left and never scroll.
    QRect TextArea() const override {
        const QMargins margins = Edit()->textMargins();
        return Edit()->contentsRect().marginsRemoved(margins).adjusted(2, 1, -2, -1);
    }
};

// Every combo box of the program is a dialog list and every edit a read-only figure: the layer
// makes no others. Asking by class alone also holds while the control is still being
// constructed, before it is made read-only.
QAccessibleInterface* ControlFactory(const QString& /*className*/, QObject* object) {
    if (auto* list = qobject_cast<QComboBox*>(object); list && !list->isEditable()) {
        new ChoiceWatcher(list);
        return new ListAccessible(list);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new FigureAccessible(edit);
    return nullptr;
}

QtMessageHandler& BeforeBridgeNoise() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// A reader that hears of the open list's viewport (a plain child widget of the list's view)
// asks the view where it stands among its children; Qt's table accessible counts only its
// cells and headers, answers "none", and warns of it each time: four lines a move while a
// reader runs. Nothing is amiss for the reader, which finds the entries as cells.
//
// And a reader that does not answer Qt's question whether it wants a key (in time: Qt waits a
// short while, then hands the key on anyway) makes Qt's bridge warn at each such key. That it
// happened is worth a line; every key it happens to again is not.
void DropBridgeNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg &&
        text.startsWith(QLatin1String("WARNING QAccessibleTable::indexOfChild Fix my children")))
        return;
    static bool keyErrorSaid = false;
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QSpiApplication::keyEventError"))) {
        if (keyErrorSaid) return;
        keyErrorSaid = true;
    }
    BeforeBridgeNoise()(type, context, text);
}

}  // namespace

bool QuietDescriptions(const QWidget* widget) {
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) return !list->isEditable();
    const WidgetRole* role = WidgetRole::Of(widget);
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           (role && role->ReadsLayerDescription());
}

void InstallControlAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ControlFactory);
        InstallReaderEvents();
        BeforeBridgeNoise() = qInstallMessageHandler(DropBridgeNoise);
        return true;
    }();
    (void)installed;
}
