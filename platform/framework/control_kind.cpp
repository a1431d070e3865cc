// The defaults of a control kind: no control to make, no messages of its own, the text of its
// top-level window.
#include "platform/framework/control_kind.h"

#include <QWidget>

QWidget* ControlKind::Make(const res::ControlTemplate&, const QRect&, const ControlSite&) const {
    return nullptr;
}

LRESULT ControlKind::Handle(QWidget*, UINT, WPARAM, LPARAM, bool& handled) const {
    handled = false;
    return 0;
}

void ControlKind::SetText(QWidget* widget, const QString& text) const {
    widget->window()->setWindowTitle(text);
}

QString ControlKind::GetText(const QWidget* widget) const {
    return widget->window()->windowTitle();
}
