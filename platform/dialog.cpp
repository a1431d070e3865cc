// CDialog: dialog windows built from templates, their keys, menus and data exchange.
#include "platform/dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "platform/control_accessible.h"
#include "platform/controls.h"
#include "platform/list_control.h"
#include "platform/menu.h"
#include "platform/title_bar.h"
#include "platform/winapp.h"
#include "res/templates.h"

namespace {

// Dialog units to pixels with base units 6 x 13 per 4 x 8 units, rounded to nearest.
int UnitsToX(int units) {
    return (units * 6 + (units >= 0 ? 2 : -2)) / 4;
}
int UnitsToY(int units) {
    return (units * 13 + (units >= 0 ? 4 : -4)) / 8;
}

QRect UnitsToRect(int x, int y, int cx, int cy) {
    const int left = UnitsToX(x);
    const int top = UnitsToY(y);
    return {left, top, UnitsToX(x + cx) - left, UnitsToY(y + cy) - top};
}

// The templates name an 8-point face that this system lacks. Carlito has the 6 x 13 pixel
// metrics the geometry assumes at 11 px; a fifth of a pixel less letter spacing lets the
// longest type text ("Boarding craft") fit its label.
QFont DialogFont(const char* face, int points) {
    struct Substitute {
        const char* face;
        int points;
        const char* family;
        int pixels;
        qreal spacing;
    };
    static constexpr Substitute kSubstitutes[] = {{"MS Sans Serif", 8, "Carlito", 11, -0.2}};
    for (const Substitute& s : kSubstitutes) {
        if (std::string_view(face) == s.face && points == s.points) {
            QFont font(QString::fromLatin1(s.family));
            font.setPixelSize(s.pixels);
            font.setLetterSpacing(QFont::AbsoluteSpacing, s.spacing);
            return font;
        }
    }
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return font;
}

// A static text shows '&' as the mnemonic mark unless told not to; "&&" is a plain '&'.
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

// A label names its control without its closing colon: the colon is punctuation on screen,
// not part of what a screen reader should say.
QString NameFromLabel(const QString& text) {
    QString name = text.trimmed();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

QWidget* OwnerWindow(CWnd* parent, CWnd* self) {
    if (parent && parent->GetQWidget()) return parent->GetQWidget()->window();
    if (CWinApp* app = AfxGetApp();
        app && app->m_pMainWnd && app->m_pMainWnd != self && app->m_pMainWnd->GetQWidget())
        return app->m_pMainWnd->GetQWidget()->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A window's icon made of its small and large icons: the small one wherever a picture of at
// most 16 pixels is asked for, the large one elsewhere. Neither is read before it is drawn.
class IconPairEngine : public QIconEngine {
public:
    IconPairEngine(QIcon small, QIcon big) : m_small(std::move(small)), m_big(std::move(big)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        For(rect.size()).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return For(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        for (const QSize& size : m_small.availableSizes(mode, state))
            if (IsSmall(size)) sizes.append(size);
        for (const QSize& size : m_big.availableSizes(mode, state))
            if (!IsSmall(size)) sizes.append(size);
        return sizes;
    }
    bool isNull() override { return m_small.isNull() && m_big.isNull(); }
    QIconEngine* clone() const override { return new IconPairEngine(*this); }
    QString key() const override { return QStringLiteral("IconPairEngine"); }

private:
    static bool IsSmall(const QSize& size) { return std::max(size.width(), size.height()) <= 16; }
    const QIcon& For(const QSize& size) const { return IsSmall(size) ? m_small : m_big; }

    QIcon m_small;
    QIcon m_big;
};

}  // namespace

// The top-level window: frame, menu bar, keys and the close box.
class DialogFrame : public QDialog {
public:
    DialogFrame(CDialog& owner, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), m_owner(owner) {
        m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, this,
                                        [this](QWidget*, QWidget* now) { NoteFocus(now); });
    }
    // The children go after this part of the frame, and their focus with them.
    ~DialogFrame() override { QObject::disconnect(m_focusWatch); }

    int defaultCommand = IDOK;

    // The keyboard focus belongs to a control of the client area. The menu bar borrows it while
    // the player walks the menus with the keys, and keeps it after the first Esc, with its title
    // lit; a click on the client area ends that, as it ends menu mode, and the focus goes back
    // to the control that had it before the click is handled, so that the click's handler finds
    // the focus where the player left it.
    void TakeBackFocus() {
        QWidget* client = m_owner.m_widget;
        QWidget* focus = focusWidget();
        if (!client || (focus && client->isAncestorOf(focus))) return;
        if (m_control && m_control->isEnabled() && m_control->isVisible()) {
            m_control->setFocus(Qt::MouseFocusReason);
        } else {
            m_owner.FocusFirstTabStop();
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // An open drop-down list takes its keys itself; nothing of them is the dialog's.
        if (QApplication::activePopupWidget()) {
            event->ignore();
            return;
        }
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (!plain) break;
                m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(defaultCommand, BN_CLICKED));
                return;
            case Qt::Key_Escape:
                if (!plain) break;
                m_owner.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
                return;
            default:
                break;
        }
        // Not QDialog's: it would turn Esc into reject() behind the message map's back.
        QWidget::keyPressEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    }

    void closeEvent(QCloseEvent* event) override {
        if (m_owner.m_ended) {
            event->accept();
            return;
        }
        // The close box is the system menu's Close; the dialog ends through IDCANCEL.
        event->ignore();
        m_owner.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && isMinimized()) {
            // The picture the desktop shows for the minimised window.
            if (auto icon = reinterpret_cast<HICON>(m_owner.SendMessage(WM_QUERYDRAGICON)))
                setWindowIcon(*icon);
        }
        QDialog::changeEvent(event);
    }

private:
    void NoteFocus(QWidget* now) {
        QWidget* client = m_owner.m_widget;
        if (now && client && client->isAncestorOf(now)) m_control = now;
    }

    CDialog& m_owner;
    QPointer<QWidget> m_control;  // the control that had the focus last
    QMetaObject::Connection m_focusWatch;
};

// The client area: board coordinates, painting and clicks.
class DialogClient : public QWidget {
public:
    DialogClient(CDialog& owner, QWidget* parent) : QWidget(parent), m_owner(owner) {
        // Qt fills the background before each paint: the erase of every invalidation.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // While it paints, the window knows which parts of it are being painted.
        struct InPaint {
            CDialog& wnd;
            InPaint(CDialog& w, const QRegion& region) : wnd(w) {
                wnd.m_inPaint = true;
                for (const QRect& r : region)
                    wnd.m_paintRects.push_back(
                        {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
            }
            ~InPaint() {
                wnd.m_inPaint = false;
                wnd.m_paintRects.clear();
            }
        } inPaint(m_owner, event->region());
        m_owner.SendMessage(WM_PAINT);
    }

    void mousePressEvent(QMouseEvent* event) override { Click(event); }
    // The second press of a double click is a click like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { Click(event); }

private:
    void Click(QMouseEvent* event) {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        event->accept();
        static_cast<DialogFrame*>(m_owner.m_dialog)->TakeBackFocus();
        const QPointF p = event->position();
        m_owner.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                            MakePointParam(static_cast<int>(std::floor(p.x())),
                                           static_cast<int>(std::floor(p.y()))));
    }

    CDialog& m_owner;
};

void TakeOwnersFont(QWidget* window) {
    window->setAttribute(Qt::WA_WindowPropagation);
}

void ReactivateOwner(QWidget* owner) {
    if (owner && owner->isVisible() && !owner->isMinimized()) owner->activateWindow();
}

// --- data exchange ---

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx->Failed() || control.GetQWidget()) return;
    QWidget* widget = dx->m_pDlgWnd->GetControlWidget(id);
    if (!widget) {
        dx->Fail();
        return;
    }
    dx->m_pDlgWnd->Bind(control, widget);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (dx->Failed()) return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) {
        dx->Fail();
        return;
    }
    if (dx->m_bSaveAndValidate) {
        value = item->GetWindowText();
    } else {
        item->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (dx->Failed()) return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (!item) {
        dx->Fail();
        return;
    }
    if (!dx->m_bSaveAndValidate) {
        item->SetWindowText(std::to_string(value).c_str());
        return;
    }
    const CString text = item->GetWindowText();
    std::string_view s(text.GetString());
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        dx->Fail();
        return;
    }
    value = parsed;
}

// --- CDialog ---

const MessageMap* CDialog::GetThisMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        MapCommand<&CDialog::OnOK>(IDOK),
        MapCommand<&CDialog::OnCancel>(IDCANCEL),
    };
    static constexpr MessageMap kMap{&CWnd::GetThisMessageMap, kEntries};
    return &kMap;
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
    DestroyWidgets();
}

bool CDialog::MakeWindow(CWnd* parent) {
    DestroyWidgets();
    const res::DialogTemplate* t = res::FindDialog(static_cast<std::int32_t>(m_templateId));
    if (!t || !qApp) return false;
    m_ended = false;
    m_result = 0;

    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    // A window with its own task-bar button is a main window to the desktop, not a dialog.
    flags |= (t->style & res::dlg::kAppWindow) ? Qt::Window : Qt::Dialog;
    if (t->style & res::dlg::kCaption) flags |= Qt::WindowTitleHint;
    if (t->style & res::dlg::kSysMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (t->style & res::dlg::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    // Where the desktop draws no title bar, the window carries the layer's own, with the
    // template's caption and buttons, instead of Qt's.
    // (Qt keeps its own frame for a frameless window that still asks for any title-bar hint.)
    const bool ownTitleBar = (t->style & res::dlg::kCaption) && OwnTitleBars();
    if (ownTitleBar) flags = (flags & Qt::WindowType_Mask) | Qt::FramelessWindowHint;
    auto* frame = new DialogFrame(*this, OwnerWindow(parent, this), flags);
    m_dialog = frame;
    if (t->style & res::dlg::kSetFont) frame->setFont(DialogFont(t->fontFace, t->fontPoints));
    TakeOwnersFont(frame);  // an owned dialog without a font of its own
    frame->setWindowTitle(QString::fromUtf8(t->caption));

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The system menu: the standard entries, then whatever the program appends.
    if (t->style & res::dlg::kSysMenu) {
        auto* menu = new QMenu(frame);
        TakeOwnersFont(menu);
        m_systemMenu = std::make_unique<CMenu>(menu);
        ResetSystemMenu();
        QObject::connect(menu, &QMenu::triggered, frame, [this](QAction* action) {
            SendMessage(WM_SYSCOMMAND, action->data().toUInt(), 0);
        });
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), frame);
        QObject::connect(shortcut, &QShortcut::activated, frame, [this] { ShowSystemMenu(); });
        // Alt+F4 is the system menu's Close. Most desktops take it themselves and close the
        // window as its close box does; where none does, the window hears it and closes itself.
        auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), frame);
        QObject::connect(close, &QShortcut::activated, frame,
                         [this] { SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    }

    if (const res::MenuTemplate* menu = t->menu ? res::FindMenu(t->menu) : nullptr) {
        auto* bar = new QMenuBar(frame);
        m_menuBar = bar;
        QMenu* popup = nullptr;
        const char* popupName = nullptr;
        for (const res::MenuItemTemplate& item : menu->items) {
            if (!popup || std::string_view(popupName) != item.popup) {
                popup = bar->addMenu(QString::fromUtf8(item.popup));
                TakeOwnersFont(popup);
                popupName = item.popup;
            }
            if (!item.text) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(QString::fromUtf8(item.text));
            action->setData(item.command);
            const int command = item.command;
            QObject::connect(action, &QAction::triggered, frame, [this, command] {
                SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(command), 0), 0);
            });
        }
        if (m_systemMenu) {
            auto* button = new QToolButton(bar);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setIconSize(QSize(16, 16));
            button->setToolTip(QStringLiteral("System menu"));
            m_sysMenuButton = button;
            QObject::connect(button, &QToolButton::clicked, frame, [this] { ShowSystemMenu(); });
            bar->setCornerWidget(button, Qt::TopLeftCorner);
        }
    }
    if (ownTitleBar) {
        const bool sysMenu = m_systemMenu != nullptr;
        auto* titleBar = new TitleBar(
            frame, {(t->style & res::dlg::kMinimizeBox) != 0, sysMenu},
            [this](unsigned command) { SendMessage(WM_SYSCOMMAND, command, 0); },
            sysMenu ? std::function<void(QPoint)>(
                          [this](QPoint at) { m_systemMenu->GetQMenu()->popup(at); })
                    : nullptr);
        m_titleBar = titleBar;
        QWidget* head = titleBar;
        if (m_menuBar) {
            head = new QWidget(frame);
            auto* stack = new QVBoxLayout(head);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(0);
            stack->addWidget(titleBar);
            stack->addWidget(m_menuBar);
        }
        layout->setMenuBar(head);
    } else if (m_menuBar) {
        layout->setMenuBar(m_menuBar);
    }

    auto* client = new DialogClient(*this, frame);
    client->setFixedSize(UnitsToX(t->cx), UnitsToY(t->cy));
    layout->addWidget(client);
    m_widget = client;

    InstallControlAccessibility();
    std::vector<std::pair<QLabel*, int>> labels;  // each label and the control it names
    for (const res::ControlTemplate& c : t->controls) {
        const QRect rect = UnitsToRect(c.x, c.y, c.cx, c.cy);
        QWidget* w = nullptr;
        switch (c.cls) {
            case res::ControlClass::Button: {
                if (c.style & res::ctl::kGroupBox) {
                    w = new QGroupBox(StaticText(c.text, false), client);
                    w->setGeometry(rect);
                    break;
                }
                auto* button = new QPushButton(StaticText(c.text, false), client);
                button->setAutoDefault(false);
                button->setGeometry(rect);
                if (c.style & res::ctl::kDefPushButton) {
                    button->setDefault(true);
                    frame->defaultCommand = c.id;
                }
                const int id = c.id;
                QObject::connect(button, &QPushButton::clicked, frame, [this, id] {
                    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), BN_CLICKED), 0);
                });
                w = button;
                break;
            }
            case res::ControlClass::Static: {
                auto* label = new QLabel(client);
                label->setTextFormat(Qt::PlainText);
                if (c.style & res::ctl::kBitmap) {
                    const QPixmap picture = QPixmap::fromImage(ReadResourceImage(
                        QStringLiteral(":/res/bitmaps/%1.bmp").arg(c.picture), "bmp"));
                    label->setPixmap(picture);
                    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                    // A picture control takes the size of its picture.
                    label->setGeometry(picture.isNull() ? rect
                                                        : QRect(rect.topLeft(), picture.size()));
                    w = label;
                    break;
                }
                label->setText(StaticText(c.text, c.style & res::ctl::kNoPrefix));
                label->setWordWrap(true);
                label->setAlignment(
                    ((c.style & res::ctl::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft) |
                    Qt::AlignTop);
                label->setGeometry(rect);
                if (c.labelFor) labels.emplace_back(label, c.labelFor);
                w = label;
                break;
            }
            case res::ControlClass::Edit: {
                auto* edit = new QLineEdit(QString::fromUtf8(c.text ? c.text : ""), client);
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
                w = edit;
                break;
            }
            case res::ControlClass::ComboBox: {
                auto* list = new ListControl(client, c.style & res::ctl::kSort);
                const int closed = list->sizeHint().height();
                const int row = list->fontMetrics().height() + 4;
                // The template's height is the dropped-down one; the closed box keeps its own.
                list->setMaxVisibleItems(std::max(1, (rect.height() - closed) / row));
                const int id = c.id;
                QObject::connect(list, &QComboBox::activated, list, [this, id](int) {
                    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(id), CBN_SELCHANGE), 0);
                });
                list->setGeometry(rect.x(), rect.y(), rect.width(), closed);
                w = list;
                break;
            }
        }
        w->setProperty("controlId", c.id);
        m_controls.try_emplace(c.id, w);
        w->setProperty("tabStop", (c.style & res::ctl::kTabStop) != 0);
        if (!(c.style & res::ctl::kTabStop) && w->focusPolicy() != Qt::NoFocus)
            w->setFocusPolicy(Qt::ClickFocus);
        if (c.style & res::ctl::kDisabled) w->setEnabled(false);
        if (!(c.style & res::ctl::kVisible)) w->hide();
    }
    // The buddy gives screen readers the label relation; the name is what they say.
    for (const auto& [label, id] : labels) {
        QWidget* control = GetControlWidget(id);
        if (!control) continue;
        label->setBuddy(control);
        control->setAccessibleName(NameFromLabel(label->text()));
        if (auto* text = qobject_cast<QLabel*>(control)) DescribeNamedText(text);
    }
    return true;
}

void CDialog::ResetSystemMenu() {
    if (!m_systemMenu) return;
    QMenu* menu = m_systemMenu->GetQMenu();
    menu->clear();
    const res::DialogTemplate* t = res::FindDialog(static_cast<std::int32_t>(m_templateId));
    if (t && (t->style & res::dlg::kMinimizeBox))
        m_systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
    m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    menu->actions().back()->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menu->actions().back()->setShortcutVisibleInContextMenu(true);
}

void CDialog::ShowSystemMenu() {
    if (!m_systemMenu || !m_dialog) return;
    QMenu* menu = m_systemMenu->GetQMenu();
    const QWidget* anchor = m_sysMenuButton ? m_sysMenuButton : m_widget;
    menu->popup(anchor->mapToGlobal(QPoint(0, m_sysMenuButton ? anchor->height() : 0)));
}

void CDialog::RunInit() {
    if (SendMessage(WM_INITDIALOG) && !m_ended) FocusFirstTabStop();
}

void CDialog::FocusFirstTabStop() {
    const QList<QWidget*> children = m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (w->property("tabStop").toBool() && !w->isHidden() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

int CDialog::DoModal() {
    if (!MakeWindow(m_parent)) return -1;
    RunInit();
    int result = m_result;
    if (!m_ended) {
        m_dialog->setWindowModality(Qt::ApplicationModal);
        const int exec = m_dialog->exec();
        result = m_ended ? m_result : exec;
    }
    QWidget* owner = m_dialog->parentWidget();
    DestroyWidgets();
    ReactivateOwner(owner);
    return result;
}

BOOL CDialog::Create(CWnd* parent) {
    if (!MakeWindow(parent ? parent : m_parent)) return FALSE;
    RunInit();
    if (!m_ended) m_dialog->show();
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (!m_dialog) return FALSE;
    DestroyWidgets();
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_ended = true;
    m_result = result;
    // done() leaves the modal loop once the handler that called us has returned.
    if (m_dialog) m_dialog->done(result);
}

BOOL CDialog::OnInitDialog() {
    const res::DialogTemplate* t = res::FindDialog(static_cast<std::int32_t>(m_templateId));
    for (const res::DialogInitRecord& record :
         t ? t->init : std::span<const res::DialogInitRecord>{}) {
        CWnd* item = GetDlgItem(record.controlId);
        if (!item ||
            item->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record.text)) < 0) {
            EndDialog(-1);
            return FALSE;
        }
    }
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        // The dialog manager turns a close request into Cancel.
        case WM_CLOSE:
            return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        case WM_SETICON: {
            const bool big = wParam == ICON_BIG;
            const HICON previous = big ? m_bigIcon : m_smallIcon;
            (big ? m_bigIcon : m_smallIcon) = reinterpret_cast<HICON>(lParam);
            ApplyIcons();
            return reinterpret_cast<LRESULT>(previous);
        }
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CDialog::ApplyIcons() {
    if (!m_dialog) return;
    // The desktop picks the size it needs from one icon holding both.
    const HICON small = m_smallIcon ? m_smallIcon : m_bigIcon;
    const HICON big = m_bigIcon ? m_bigIcon : m_smallIcon;
    m_dialog->setWindowIcon(!small         ? QIcon()
                            : small == big ? *small
                                           : QIcon(new IconPairEngine(*small, *big)));
    if (auto* button = qobject_cast<QToolButton*>(m_sysMenuButton))
        button->setIcon(small ? *small : QIcon());
}

QWidget* CDialog::GetControlWidget(int id) const {
    // Every panel write looks up six controls; a scan of the children's properties cost more
    // than the rules and the panel's texts together.
    const auto it = m_controls.find(id);
    return it != m_controls.end() ? it->second : nullptr;
}

CWnd* CDialog::GetDlgItem(int id) {
    QWidget* widget = GetControlWidget(id);
    if (!widget) return nullptr;
    for (CWnd* bound : m_bound)
        if (bound->GetQWidget() == widget) return bound;
    auto& item = m_items[id];
    if (!item || item->GetQWidget() != widget) {
        item = dynamic_cast<ListControl*>(widget) ? std::make_unique<CComboBox>()
                                                  : std::make_unique<CWnd>();
        item->Attach(widget, nullptr);
    }
    return item.get();
}

LRESULT CDialog::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(id);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

void CDialog::Bind(CWnd& control, QWidget* widget) {
    control.Attach(widget, this);
    m_bound.push_back(&control);
}

void CDialog::Unbind(CWnd* control) {
    m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), control), m_bound.end());
}

void CDialog::DestroyWidgets() {
    // Bound members outlive the window; they forget it, and the next window binds them anew.
    for (CWnd* bound : std::vector<CWnd*>(m_bound)) {
        bound->m_owner = nullptr;
        bound->m_widget = nullptr;
    }
    m_bound.clear();
    m_items.clear();
    m_controls.clear();
    m_systemMenu.reset();
    m_menuBar = nullptr;
    m_titleBar = nullptr;
    m_sysMenuButton = nullptr;
    m_widget = nullptr;
    m_bigIcon = nullptr;
    m_smallIcon = nullptr;
    delete m_dialog;
    m_dialog = nullptr;
}
