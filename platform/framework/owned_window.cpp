// The windows a dialog owns: their font and the owner they hand the activation back to.
#include "platform/framework/owned_window.h"

#include <QWidget>

void TakeOwnersFont(QWidget* window) {
    window->setAttribute(Qt::WA_WindowPropagation);
}

void ShowFocusAlways(QWidget* window) {
    window->setAttribute(Qt::WA_KeyboardFocusChange);
}

void ReactivateOwner(QWidget* owner) {
    if (owner && owner->isVisible() && !owner->isMinimized()) owner->activateWindow();
}
