// Where a dialog's window goes on a screen too small to hold it whole.
#include "platform/desktop/placement.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>

QPoint PlaceInWorkArea(const QRect& frame, const QRect& workArea) {
    QPoint at = frame.topLeft();
    if (frame.width() > workArea.width()) at.setX(workArea.right() + 1 - frame.width());
    if (frame.height() > workArea.height()) at.setY(workArea.top());
    return at;
}

void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    // Before its first showing a window's frame is not known yet: it is reckoned at the size Qt
    // gives a title bar and borders for the same purpose.
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry() != client ? window.frameGeometry()
                                                         : client.marginsAdded({5, 35, 5, 5});
    const QPoint at = PlaceInWorkArea(frame, screen->availableGeometry());
    // The window itself goes where it lies inside that frame; its frame follows.
    if (at != frame.topLeft())
        window.setGeometry(QRect(at + (client.topLeft() - frame.topLeft()), client.size()));
}
