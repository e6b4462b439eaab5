// What the work-screen registry keeps of a Qt work screen: it is open while
// the window exists and is shown; focusing raises it and puts the focus on
// its "Koniec pracy" button.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "shell/work_screens.h"

namespace orb::shell {

inline open_screen screen_handle(QWidget* screen, QAbstractButton* koniec) {
    QPointer<QWidget> w(screen);
    QPointer<QAbstractButton> b(koniec);
    return open_screen{
        [w] { return !w.isNull() && w->isVisible(); },
        [w, b] {
            if (w.isNull()) return;
            w->raise();
            w->activateWindow();
            if (!b.isNull()) b->setFocus(Qt::OtherFocusReason);
        },
    };
}

}  // namespace orb::shell
