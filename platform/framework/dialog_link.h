// DialogLink: what the windows of a dialog (its frame, client area, menu bar, system menu and
// title bar) hand on to the dialog they belong to, so that none of them knows the dialog. Its
// calls are the dialog's own (platform/framework/dialog.cpp). Private to the dialog layer.
#pragma once

#include "platform/desktop/title_bar.h"
#include "platform/framework/dialog_frame.h"
#include "platform/framework/menu_bar.h"

class CDialog;

class DialogLink final : public DialogWindowsOwner,
                         public MenuBarOwner,
                         public WindowMenuOwner,
                         public TitleBarOwner {
public:
    explicit DialogLink(CDialog& dialog) : m_dialog(dialog) {}

    // The frame and the client area.
    QWidget* ClientArea() override;
    bool Ended() override;
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT Command(int id, UINT code) override;
    void FocusFirstControl() override;
    bool OpenFirstMenu() override;
    void PaintClient(const QRegion& region) override;
    // The menu bar.
    void GiveBackKeyboard() override;
    bool HasSystemMenu() const override;
    void OpenSystemMenu() override;
    // The system menu: Left and Right go on to the bar's menus, where there is a bar.
    void LeaveMenus() override {}
    bool StepsOut() const override;
    void StepOut(int step) override;
    // The title bar.
    void TitleBarCommand(unsigned command) override;
    void OpenSystemMenuAt(QPoint at) override;

private:
    CDialog& m_dialog;
};
