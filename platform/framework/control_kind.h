// ControlKind: what a window wrapper asks of the control behind it: its own messages, its text,
// and the wrapper a dialog hands out for it. The window of no control is a kind too, whose text
// is its top-level window's title. Private to the dialog layer.
#pragma once

#include <QString>
#include <memory>

#include "platform/types.h"

class QRect;
class QWidget;
class CWnd;
struct ControlSite;

namespace res {
struct ControlTemplate;
}

class ControlKind {
public:
    virtual ~ControlKind() = default;

    // Makes the control on the site's client area at `rect` (pixels).
    virtual QWidget* Make(const res::ControlTemplate& control, const QRect& rect,
                          const ControlSite& site) const;
    // Handles one message of the control's own; `handled` tells whether it was one.
    virtual LRESULT Handle(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam,
                           bool& handled) const;
    virtual void SetText(QWidget* widget, const QString& text) const;
    virtual QString GetText(const QWidget* widget) const;
    // The wrapper that the dialog hands out for a control no member is bound to.
    virtual std::unique_ptr<CWnd> MakeWrapper() const = 0;
    // A figure has no words of its own, so the label that names it gives it its name.
    virtual bool NamedByLabel() const { return false; }
};
