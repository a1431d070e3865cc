// The kinds of dialog control: making each from its template, its messages and its text.
#include "platform/framework/dialog_controls.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/controls.h"
#include "platform/desktop/zoom.h"
#include "platform/drawing/picture.h"
#include "platform/framework/dialog_frame.h"
#include "platform/framework/list_control.h"
#include "res/templates.h"

QString StaticText(const char* text, bool noPrefix) {
    QString s = QString::fromUtf8(text ? text : "");
    if (noPrefix) return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

namespace {

// Qt's default font is `font` while this lives, and what it was before once it is over; nothing
// is told of either change.
class DefaultFontWhile {
public:
    explicit DefaultFontWhile(const QFont& font) {
        (void)QGuiApplication::font();  // Qt makes its default on first use
        m_default = QGuiApplicationPrivate::app_font;
        if (!m_default) return;
        m_saved = *m_default;
        *m_default = font;
    }
    ~DefaultFontWhile() {
        if (m_default) *m_default = m_saved;
    }
    DefaultFontWhile(const DefaultFontWhile&) = delete;
    DefaultFontWhile& operator=(const DefaultFontWhile&) = delete;

private:
    QFont* m_default = nullptr;
    QFont m_saved;
};

// The kinds of a template's controls: a control no member is bound to is handed out as a plain
// window, unless its kind says otherwise.
class TemplateKind : public ControlKind {
public:
    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CWnd>(); }
};

class PushButtonKind : public TemplateKind {
public:
    QWidget* Make(const res::ControlTemplate& c, const QRect& rect,
                  const ControlSite& site) const override {
        auto* button = new QPushButton(StaticText(c.text, false), site.client);
        button->setAutoDefault(false);
        button->setGeometry(rect);
        if (c.style & res::ctl::kDefPushButton) {
            button->setDefault(true);
            *site.defaultCommand = c.id;
        }
        QObject::connect(button, &QPushButton::clicked, button,
                         [&dialog = site.dialog, id = c.id] { dialog.Command(id, BN_CLICKED); });
        return button;
    }
    void SetText(QWidget* widget, const QString& text) const override {
        static_cast<QPushButton*>(widget)->setText(text);
    }
    QString GetText(const QWidget* widget) const override {
        return static_cast<const QPushButton*>(widget)->text();
    }
};

class GroupBoxKind : public TemplateKind {
public:
    QWidget* Make(const res::ControlTemplate& c, const QRect& rect,
                  const ControlSite& site) const override {
        auto* group = new QGroupBox(StaticText(c.text, false), site.client);
        group->setGeometry(rect);
        return group;
    }
    void SetText(QWidget* widget, const QString& text) const override {
        static_cast<QGroupBox*>(widget)->setTitle(text);
    }
    QString GetText(const QWidget* widget) const override {
        return static_cast<const QGroupBox*>(widget)->title();
    }
};

// A picture control: shows the picture drawn for its screen's pixel ratio, and the one for the
// new screen when its window moves to a screen of another ratio.
class PictureLabel : public QLabel {
public:
    PictureLabel(std::shared_ptr<ScaledPicture> picture, QWidget* parent)
        : QLabel(parent), m_picture(std::move(picture)) {
        ShowPicture();
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ScreenChangeInternal) ShowPicture();
        return QLabel::event(event);
    }

private:
    void ShowPicture() {
        if (!m_picture) return;
        // In a window drawn smaller than its layout the picture is as much smaller, at the
        // window's own pixel ratio.
        QPixmap shown = m_picture->For(devicePixelRatioF() * WindowZoom());
        if (WindowZoom() != 1.0) shown.setDevicePixelRatio(devicePixelRatioF());
        setPixmap(shown);
    }

    std::shared_ptr<ScaledPicture> m_picture;
};

class StaticKind : public TemplateKind {
public:
    QWidget* Make(const res::ControlTemplate& c, const QRect& rect,
                  const ControlSite& site) const override {
        if (c.style & res::ctl::kBitmap) {
            std::shared_ptr<ScaledPicture> picture = ScaledPicture::Load(c.picture);
            // A picture control takes the size of its picture.
            const QRect place = picture ? QRect(rect.topLeft(), picture->Size()) : rect;
            auto* label = new PictureLabel(std::move(picture), site.client);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(place);
            return label;
        }
        auto* label = new QLabel(site.client);
        label->setTextFormat(Qt::PlainText);
        label->setText(StaticText(c.text, c.style & res::ctl::kNoPrefix));
        label->setWordWrap(true);
        label->setAlignment(((c.style & res::ctl::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setGeometry(rect);
        return label;
    }
    void SetText(QWidget* widget, const QString& text) const override {
        static_cast<QLabel*>(widget)->setText(text);
    }
    QString GetText(const QWidget* widget) const override {
        return static_cast<const QLabel*>(widget)->text();
    }
};

class EditKind : public TemplateKind {
public:
    QWidget* Make(const res::ControlTemplate& c, const QRect& rect,
                  const ControlSite& site) const override {
        // Qt's line edit lays its first text out in Qt's default font before it takes its own:
        // in a dialog with a font of its own that loads a face, and the faces it falls back to,
        // that nothing shows. It is made while the default is the font it inherits, which it
        // takes either way.
        QLineEdit* edit = nullptr;
        {
            const DefaultFontWhile inherited(site.client->font());
            edit = new QLineEdit(QString::fromUtf8(c.text ? c.text : ""), site.client);
        }
        edit->setReadOnly(c.style & res::ctl::kReadOnly);
        edit->setFrame(!(c.style & res::ctl::kNoBorder));
        edit->setTextMargins(0, 0, 0, 0);
        // Figures start at the top, level with the labels beside them.
        edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (edit->isReadOnly()) {
            // Read-only figures sit on the dialog's face, like the labels beside them.
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Window));
            edit->setPalette(p);
        }
        edit->setGeometry(rect);
        return edit;
    }
    void SetText(QWidget* widget, const QString& text) const override {
        auto* edit = static_cast<QLineEdit*>(widget);
        // The panel writes all its figures on every refresh, most of them unchanged; an edit
        // lays its text out anew even for the same text, which made up most of a click.
        if (edit->text() != text) {
            if (edit->isReadOnly() && edit->isVisible() &&
                !(edit->font().resolveMask() & QFont::StyleStrategyResolved)) {
                // Figures show numbers, whose digits and sign no font needs to shape (a script
                // that does need it is still shaped): laying out each new figure through the
                // shaper was most of what writing it cost, for the same glyphs in the same
                // places. Only that is the edit's own, the rest of its font still the dialog's;
                // and only from the first change once the window shows, as it is a font of its
                // own to load, which the first picture does not need.
                QFont unshaped;
                unshaped.setStyleStrategy(QFont::PreferNoShaping);
                edit->setFont(unshaped);
            }
            edit->setText(text);
        }
        // A scrolled figure shows its first digits; one already there is left alone, so that it
        // tells nobody of a caret move.
        if (edit->cursorPosition() != 0) edit->setCursorPosition(0);
    }
    QString GetText(const QWidget* widget) const override {
        return static_cast<const QLineEdit*>(widget)->text();
    }
    bool NamedByLabel() const override { return true; }
};

class ListKind : public TemplateKind {
public:
    QWidget* Make(const res::ControlTemplate& c, const QRect& rect,
                  const ControlSite& site) const override {
        auto* list = new ListControl(site.client, c.style & res::ctl::kSort);
        const int closed = list->sizeHint().height();
        const int row = list->fontMetrics().height() + 4;
        // The template's height is the dropped-down one; the closed box keeps its own.
        list->setMaxVisibleItems(std::max(1, (rect.height() - closed) / row));
        QObject::connect(
            list, &QComboBox::activated, list,
            [&dialog = site.dialog, id = c.id](int) { dialog.Command(id, CBN_SELCHANGE); });
        list->setGeometry(rect.x(), rect.y(), rect.width(), closed);
        return list;
    }
    LRESULT Handle(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam,
                   bool& handled) const override {
        return static_cast<ListControl*>(widget)->Handle(message, wParam, lParam, handled);
    }
    // A drop-down list shows only its entries; it has no text to set.
    void SetText(QWidget*, const QString&) const override {}
    QString GetText(const QWidget* widget) const override {
        return static_cast<const ListControl*>(widget)->currentText();
    }
    std::unique_ptr<CWnd> MakeWrapper() const override { return std::make_unique<CComboBox>(); }
};

}  // namespace

const ControlKind& ControlKindOf(const res::ControlTemplate& control) {
    static const PushButtonKind kPushButton;
    static const GroupBoxKind kGroupBox;
    static const StaticKind kStatic;
    static const EditKind kEdit;
    static const ListKind kList;
    switch (control.cls) {
        case res::ControlClass::Button:
            if (control.style & res::ctl::kGroupBox) return kGroupBox;
            return kPushButton;
        case res::ControlClass::Static:
            return kStatic;
        case res::ControlClass::Edit:
            return kEdit;
        case res::ControlClass::ComboBox:
            return kList;
    }
    return kStatic;
}
