// CDialog: a dialog built from a template of the resource script, modal or (for tests)
// modeless, with data exchange between its controls and members.
//
// Implemented: construction for a template id, DoModal (the window is created, initialised with
// WM_INITDIALOG, shown and run until EndDialog; it is destroyed before DoModal returns),
// OnInitDialog (adds the template's initialisation data to its list controls, then writes the
// members to the controls), OnOK (reads the controls back, then ends with IDOK), OnCancel,
// EndDialog (the dialog closes once the running handler has returned), the message map entries
// IDOK -> OnOK and IDCANCEL -> OnCancel, Enter -> IDOK and Esc -> IDCANCEL while no drop-down
// list is open, the close box and Alt+F4 -> SC_CLOSE -> IDCANCEL, the menu bar of the template's
// menu, the system menu (an icon button at the left of the menu bar, or of the layer's own title
// bar where it has one, and Alt+Space), the menu bar by keyboard (Alt lights its first title,
// F10 opens its first menu, one Esc or F10 leaves the menus, Left and Right go round the system
// menu and the bar's menus) and the keyboard focus always back on the control that had it, a
// click on the client area taking the keyboard focus back from the menu bar, every focused
// control showing its focus, menus and owned boxes in the dialog's font, the owner activated
// again when a modal dialog ends, GetDlgItem,
// SendDlgItemMessage; a control that a label of the template names gets that label as its
// screen-reader name (without the closing colon) and label relation; CDataExchange,
// DDX_Control, DDX_Text (int and CString); the test seam Create()/DestroyWindow() that makes
// and initialises the window without a modal loop.
// Geometry: dialog units become pixels with base units 6 x 13 (x * 6 / 4, y * 13 / 8, rounded),
// whatever the font's own metrics; the template's font is replaced by a local face that fits.
// Not implemented: owner windows other than the main window, dialog templates in memory,
// dialog-unit conversion from real font metrics, help, property sheets.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/cstring.h"
#include "platform/wnd.h"

class QDialog;
class QLabel;
class QPoint;
class QToolButton;
class QVBoxLayout;
class QWidget;
class CMenu;
class CDialog;
class ControlKind;
class DialogFrame;
class WindowSystemMenu;
class WindowMenuBar;
class DialogLink;

namespace res {
struct DialogTemplate;
}

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // A field could not be read; the exchange stops and UpdateData fails.
    void Fail() noexcept { m_failed = true; }
    bool Failed() const noexcept { return m_failed; }

    BOOL m_bSaveAndValidate;  // TRUE: controls -> members
    CDialog* m_pDlgWnd;

private:
    bool m_failed = false;
};

// Binds a member wrapper to control `id` the first time; later calls do nothing.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Decimal text of an int; reading fails on anything but an optionally signed decimal number.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);

class CDialog : public CWnd, private CControlOwner {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the window could not be made.
    virtual int DoModal();
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    // The dialog's data exchange: DoDataExchange in the direction asked; FALSE before the
    // window exists or when a field could not be read.
    BOOL UpdateData(BOOL saveAndValidate = TRUE) override;

    // Test seam: makes, initialises and shows the window without entering a modal loop.
    BOOL Create(CWnd* parent = nullptr);
    BOOL DestroyWindow();
    // Whether EndDialog has run since the window was made, and with which result.
    bool HasEnded() const noexcept { return m_ended; }
    int GetResult() const noexcept { return m_result; }

    // The window of control `id`: the bound member when there is one, else a wrapper the
    // dialog keeps; nullptr when the dialog has no such control.
    CWnd* GetDlgItem(int id);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    QWidget* GetControlWidget(int id) const;
    // The top-level window: the frame with the menu bar around the client area.
    QDialog* GetQDialog() const noexcept;
    // The client area under the menu bar, the widget that board coordinates, painting and clicks
    // refer to; nullptr before the window exists.
    QWidget* GetClientWidget() const noexcept { return m_widget; }
    // A dialog's own widget is not the window: it is the client area, called so above.
    QWidget* GetQWidget() const noexcept = delete;
    // The menu bar's menus in template order, and the system menu's button (tests drive them).
    QWidget* GetMenuBarWidget() const noexcept;
    QWidget* GetSystemMenuButton() const noexcept;
    // The layer's own title bar, where the desktop draws none (nullptr elsewhere).
    QWidget* GetTitleBar() const noexcept { return m_titleBar; }

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CMenu* SystemMenu() override;
    void ResetSystemMenu() override;

private:
    friend void DDX_Control(CDataExchange* dx, int id, CWnd& control);
    friend class DialogLink;

    // Makes the window from the template, in these steps: the frame, its system menu, its menu
    // bar, the head above the client area (the layer's own title bar where the desktop draws
    // none, and the menu bar), the client area, and the controls with their labels.
    bool MakeWindow(CWnd* parent);
    DialogFrame* MakeFrame(CWnd* parent);
    bool HasOwnTitleBar() const;
    void MakeSystemMenu();
    void MakeMenuBar();
    void MakeHead(QVBoxLayout* layout);
    void MakeClient(QVBoxLayout* layout);
    void MakeControls();
    void LinkLabels(const std::vector<std::pair<QLabel*, int>>& labels);
    // Every command of the window's own (buttons, lists, menus, Enter, Esc, closing) goes this
    // way to the message map.
    LRESULT SendCommand(int id, UINT code);
    void RunInit();
    void FocusFirstTabStop();
    // At `where` (screen coordinates), or under the system menu's icon.
    void ShowSystemMenu(bool byKeyboard, const QPoint* where = nullptr);
    // Binds the wrapper to control `id`; false when the dialog has no such control.
    bool Bind(CWnd& wrapper, int id);
    void Unbind(CWnd* control) override;
    void DestroyWidgets();
    void ApplyIcons();

    struct Control {
        QWidget* widget;
        const ControlKind* kind;
    };

    const res::DialogTemplate* m_template;  // nullptr for an id the resources lack
    CWnd* m_parent;
    // What the frame and the client area hand on to this dialog.
    std::unique_ptr<DialogLink> m_frameLink;
    DialogFrame* m_dialog = nullptr;  // owns every widget of the window
    WindowMenuBar* m_menuBar = nullptr;
    QWidget* m_titleBar = nullptr;
    QToolButton* m_sysMenuButton = nullptr;
    std::unique_ptr<WindowSystemMenu> m_systemMenu;
    std::vector<CWnd*> m_bound;                    // members bound by DDX_Control
    std::map<int, std::unique_ptr<CWnd>> m_items;  // wrappers handed out by GetDlgItem
    std::map<int, Control> m_controls;             // by id, the first of each in template order
    std::vector<QWidget*> m_tabStops;              // the template's tab stops, in its order
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    bool m_ended = false;
    int m_result = 0;
};
