// What the work-screen registry keeps of a Qt work screen: it is open while
// the window exists and is shown; focusing raises it and puts the focus on
// its "Koniec pracy" button.
//
// Closing it from outside (the tables are about to close under it): its
// modal forms are rejected, the window is closed at once (its close handler
// lets go of every table it shows) and deleted once none of its forms is
// left, so a form that is still returning from its exec() never loses its
// parent under it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "shell/work_screens.h"

namespace orb::shell::ui {

inline void delete_when_formless(QWidget* screen) {
    QPointer<QWidget> w(screen);
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [w, poll] {
        if (!w.isNull() && !w->findChildren<QDialog*>().isEmpty()) return;
        if (!w.isNull()) w->deleteLater();
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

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
        [w] {
            if (w.isNull()) return;
            for (QDialog* d : w->findChildren<QDialog*>())
                if (d->isVisible()) d->reject();
            const bool owned = w->testAttribute(Qt::WA_DeleteOnClose);
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->close();
            if (owned) delete_when_formless(w);
        },
    };
}

}  // namespace orb::shell::ui
