// The message box of the dialog layer: its buttons, its title bar and the answer it requires.
#include "platform/framework/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include "platform/desktop/title_bar.h"
#include "platform/framework/owned_window.h"
#include "platform/messages.h"

namespace {

// A yes/no box cannot be dismissed without an answer: Esc does nothing there, and neither does a
// request to close it, from the desktop or anywhere else, until one of its buttons was pressed.
class AnswerRequired : public QObject {
public:
    using QObject::QObject;
    void Answered() { m_answered = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close && !m_answered) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_answered = false;
};

// A message box's own title bar closes the box with its close box; a box has no system menu.
class BoxTitleBarOwner : public TitleBarOwner {
public:
    explicit BoxTitleBarOwner(QWidget& box) : m_box(box) {}
    void TitleBarCommand(unsigned) override { m_box.close(); }
    void OpenSystemMenuAt(QPoint) override {}

private:
    QWidget& m_box;
};

}  // namespace

int ShowMessageBox(QWidget* owner, const char* text, const CString& title, UINT type) {
    QMessageBox box(owner);
    TakeOwnersFont(&box);
    ShowFocusAlways(&box);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QString::fromUtf8(title.GetString()));
    box.setText(QString::fromUtf8(text ? text : ""));
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* yes = nullptr;
    AnswerRequired answerRequired;
    if (type == MB_YESNO) {
        yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.installEventFilter(&answerRequired);
        QObject::connect(&box, &QMessageBox::buttonClicked, &answerRequired,
                         [&answerRequired] { answerRequired.Answered(); });
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
    } else {
        box.addButton(QMessageBox::Ok);
    }
    // The style gives standard buttons pictures; the buttons of a message box carry only their
    // words.
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    BoxTitleBarOwner titleBarOwner(box);
    if (OwnTitleBars()) {
        // Where the desktop draws no title bar: the layer's own, with the caption in full and a
        // close box only where the box may be closed.
        FitTitleBar(&box, {false, type != MB_YESNO, false}, titleBarOwner);
    }
    box.exec();
    ReactivateOwner(owner);
    if (type != MB_YESNO) return IDOK;
    return box.clickedButton() == yes ? IDYES : IDNO;
}
