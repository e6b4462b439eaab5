// The pastime forms sit in the middle of the screen, as the small forms of
// the program do.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace orb::pastimes::ui {

inline void centre_on_screen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = w->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

}  // namespace orb::pastimes::ui
