// Drives modal forms in window tests: on_modal<T>(fn) runs fn on the next
// visible modal form of type T as soon as it is up (a form shown with exec()
// blocks the test until it closes). A form that never shows up fails the
// test after the time-out, and whatever modal form is open then is closed
// so the test cannot hang.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace orb::test {

template <class T>
void on_modal(std::function<void(T*)> fn, int timeout_ms = 10000) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, fn, timeout_ms] {
        auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            fn(w);
        } else if (clock->elapsed() > timeout_ms) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected form did not open";
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        }
    });
    timer->start();
}

// Makes w the active window and gives focus to f, so Tab and clicks move
// the focus as they do for a user.
inline void activate(QWidget* w, QWidget* f = nullptr) {
    w->activateWindow();
    QApplication::setActiveWindow(w);
    if (f) f->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

// Counts how often a widget of type T is shown while it lives (an event
// filter on the whole application).
template <class T>
class show_counter : public QObject {
  public:
    show_counter() { qApp->installEventFilter(this); }
    ~show_counter() override { qApp->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && dynamic_cast<T*>(o)) ++count;
        return false;
    }
};

// Types text into w one character at a time as key presses carrying the
// character, the way a keyboard delivers letters that have no key code of
// their own (Polish letters included).
inline void type_text(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        const int key =
            ch.unicode() < 128 ? int(QChar(ch).toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace orb::test
