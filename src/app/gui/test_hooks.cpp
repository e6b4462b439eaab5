// The process tests' hooks: a faster clock and a key script.
#include "app/gui/test_hooks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef ORB_TEST_HOOKS
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/dates.h"
#endif

namespace orb::gui {

#ifdef ORB_TEST_HOOKS

namespace {

class scaled_clock : public clock_source {
  public:
    explicit scaled_clock(int scale) : base_(make_system_clock()), scale_(scale) {
        start_ = base_->now();
        start_ms_ = base_->monotonic_ms();
    }
    date_time now() const override {
        return add_seconds(start_, (monotonic_ms() - start_ms_) / 1000);
    }
    long long monotonic_ms() const override {
        return start_ms_ + (base_->monotonic_ms() - start_ms_) * scale_;
    }

  private:
    std::unique_ptr<clock_source> base_;
    long long scale_;
    date_time start_;
    long long start_ms_ = 0;
};

// The top-level window of that object name ("main": the main window).
QWidget* window_named(const QString& name) {
    const QString wanted =
        name == QStringLiteral("main") ? QStringLiteral("orb_main_window") : name;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == wanted && w->isVisible()) return w;
    return nullptr;
}

QWidget* key_target() {
    if (QWidget* w = QApplication::activePopupWidget()) return w;
    if (QWidget* w = QApplication::focusWidget()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return window_named(QStringLiteral("main"));
}

// Types text into w as a keyboard would: QTest types only ASCII, so any
// other character (the Polish letters) is sent as a key event carrying it.
void type_text(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        const int key = static_cast<int>(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Plays one key, text or "@main" token.
void play(const QString& token) {
    if (std::getenv("ORB_TEST_KEYS_TRACE")) {
        QWidget* t = key_target();
        std::fprintf(stderr, "key %s -> %s %s in \"%s\"\n", token.toUtf8().constData(),
                     t ? t->metaObject()->className() : "-",
                     t ? t->objectName().toUtf8().constData() : "",
                     t ? t->window()->windowTitle().toUtf8().constData() : "");
        if (QWidget* m = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "  modal %s \"%s\"\n", m->metaObject()->className(),
                         m->windowTitle().toUtf8().constData());
            if (auto* box = qobject_cast<QMessageBox*>(m))
                std::fprintf(stderr, "  text \"%s\"\n", box->text().toUtf8().constData());
        }
    }
    if (token.startsWith(QLatin1Char('#'))) {
        // A picture of the form in use, for a person to look at afterwards.
        const char* dir = std::getenv("ORB_TEST_SHOTS");
        QWidget* form = QApplication::activeModalWidget();
        if (!form) form = QApplication::activeWindow();
        if (!form) form = window_named(QStringLiteral("main"));
        if (dir && *dir && form) {
            QDir().mkpath(QString::fromUtf8(dir));
            form->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + token.mid(1) +
                              QStringLiteral(".png"));
        }
    } else if (token.startsWith(QLatin1Char('!'))) {
        // A click on the enabled button of that caption in the form in use,
        // as the mouse gives it (buttons without an access key).
        QWidget* form = QApplication::activeModalWidget();
        if (!form) form = QApplication::activeWindow();
        if (!form) form = window_named(QStringLiteral("main"));
        const QString caption = token.mid(1);
        if (form)
            for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->isEnabled() &&
                    b->text().remove(QLatin1Char('&')) == caption) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
    } else if (token.startsWith(QLatin1Char('@'))) {
        if (QWidget* w = window_named(token.mid(1))) {
            w->raise();
            w->activateWindow();
            QApplication::setActiveWindow(w);
            // The window's own focus widget (the last one that had the focus)
            // gets it back, as when the user clicks the window's frame.
            QWidget* f = w->focusWidget();
            (f ? f : w)->setFocus(Qt::ActiveWindowFocusReason);
        }
    } else if (token.startsWith(QLatin1Char('='))) {
        if (QWidget* w = key_target()) type_text(w, token.mid(1));
    } else {
        const QKeySequence seq = QKeySequence::fromString(token);
        if (!seq.isEmpty())
            if (QWidget* w = key_target())
                QTest::keyClick(w, seq[0].key(), seq[0].keyboardModifiers());
    }
}

}  // namespace

test_hooks read_test_hooks() {
    test_hooks h;
    if (const char* s = std::getenv("ORB_TEST_TIME_SCALE"))
        h.time_scale = std::max(1, std::atoi(s));
    if (const char* k = std::getenv("ORB_TEST_KEYS")) h.keys = k;
    return h;
}

std::unique_ptr<clock_source> make_scaled_clock(int scale) {
    return std::make_unique<scaled_clock>(scale);
}

void play_keys(const std::string& script) {
    auto tokens = std::make_shared<QStringList>(
        QString::fromUtf8(script.c_str()).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tokens, waited] {
        if (tokens->isEmpty()) {
            timer->deleteLater();
            return;
        }
        const QString token = tokens->first();
        if (token.startsWith(QLatin1Char('?'))) {
            // Waits (up to 30 s) for a modal form of that title.
            QWidget* m = QApplication::activeModalWidget();
            const QString title = token.mid(1);
            const bool up = m && m->isVisible() &&
                            (title.isEmpty() ? qobject_cast<QMessageBox*>(m) != nullptr
                                             : m->windowTitle().startsWith(title));
            if (!up && ++*waited < 600) {
                timer->start(50);
                return;
            }
            *waited = 0;
            tokens->removeFirst();
            timer->start(150);
            return;
        }
        tokens->removeFirst();
        if (token.startsWith(QLatin1Char('~'))) {
            timer->start(token.mid(1).toInt());
            return;
        }
        // Started first: a key that opens a modal form returns only when
        // the form closes, and the next keys are played inside its loop.
        timer->start(150);
        play(token);
    });
    timer->start(300);
}

#else

test_hooks read_test_hooks() {
    return {};
}
std::unique_ptr<clock_source> make_scaled_clock(int) {
    return make_system_clock();
}
void play_keys(const std::string&) {}

#endif

}  // namespace orb::gui
