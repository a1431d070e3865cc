// CKeyboardArea: a part of a dialog's client area that takes the keyboard but never a click, with
// parts that screen readers find, and a way to have readers say what happened there.
//
// Implemented: Create on a dialog's client area at a rectangle of its client coordinates, after
// the template's controls in the tab order (Tab and Shift+Tab reach it; a click never gives it
// the focus and goes on to the dialog beneath, as if the area were not there); the keys pressed
// while it has the focus as WM_KEYDOWN to the dialog (the key in wParam, MK_SHIFT and MK_CONTROL
// in lParam; a handler that returns 0 leaves the key to the dialog, so Tab, Esc and the menus
// keep working), and its gaining and losing the focus as WM_SETFOCUS and WM_KILLFOCUS; for
// readers, its name and description (CWnd's), its parts as accessible children (name,
// description and place on screen), and Announce, which readers say at once, as the focus's news
// or beside the focus.
// Not implemented: painting of its own (what the dialog paints beneath shows through), mouse
// input, several areas on one dialog.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/cstring.h"
#include "platform/wnd.h"

class CDialog;

class CKeyboardArea : public CWnd {
public:
    CKeyboardArea();
    ~CKeyboardArea() override;

    struct Part {
        CString name;
        CString description;
        CRect rect;  // in the dialog's client coordinates
        // What the part stands for: readers keep finding the same object for the same key, its
        // name, description and place brought up to date, until a source leaves the key out.
        int key = 0;
    };

    // Makes the area on the dialog's client area; FALSE before the dialog's window exists.
    BOOL Create(CDialog& dialog, const CRect& rect);
    // What readers find inside the area, in this order: asked of `source` only when a reader
    // looks, and again after PartsChanged (then soon, once the window has answered the input at
    // hand, so that readers learn of a part gone without having to look).
    void SetPartsSource(std::function<std::vector<Part>()> source);
    void PartsChanged();
    // How readers hear a piece of news.
    enum class Say {
        // As the focus's news, while the area has the keyboard focus of the active window;
        // otherwise not at all.
        WhileFocused,
        // As the focus's news wherever the keyboard is: readers leave the control they were
        // reading for it, and come back to it with the next key there.
        Anywhere,
        // Beside the focus, before the words of the control or box that the keyboard goes to
        // next: readers drop the news of a focus that the next one follows at once.
        BeforeFocusMoves,
    };
    // Readers say `text` now, each time, the same words too, placed at `where` (client
    // coordinates). While the window is not active (a box of its own is open), unless
    // WhileFocused, once it has the keyboard again, as the first thing readers say there. FALSE
    // when nothing is said.
    BOOL Announce(const char* text, const CRect& where, Say say = Say::WhileFocused);

private:
    // Forgets the widget when it goes first (keyboard_area.cpp).
    struct Watch;
    std::unique_ptr<Watch> m_gone;
};
