// The Qt notifier: boxes answer by button or by time-out, show their title,
// text, icon and buttons; the waiting text stays until replaced or removed;
// status and progress texts land where they belong.
#include "shell/ui/qt_notifier.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace orb::shell::ui {
namespace {

// Runs f on the box once it is shown (polls the event loop of exec()).
void on_box(std::function<void(QMessageBox*)> f) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, f] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            f(box);
        }
    });
    poll->start(10);
}

TEST(qt_notifier, a_box_answers_with_the_button_clicked) {
    struct c {
        msg_buttons buttons;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton click;
        msg_answer answer;
    } cases[] = {
        {msg_buttons::ok, QMessageBox::Ok, QMessageBox::Ok, msg_answer::ok},
        {msg_buttons::ok_cancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
         msg_answer::cancel},
        {msg_buttons::yes_no, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, msg_answer::no},
        {msg_buttons::yes_no_cancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Yes, msg_answer::yes},
        {msg_buttons::retry_cancel, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
         msg_answer::retry},
    };
    qt_notifier note;
    for (const auto& x : cases) {
        SCOPED_TRACE(int(x.answer));
        QMessageBox::StandardButtons seen;
        on_box([&](QMessageBox* box) {
            seen = box->standardButtons();
            box->button(x.click)->click();
        });
        EXPECT_EQ(note.message("Pytanie", "Czy?", msg_icon::question, x.buttons, 0), x.answer);
        EXPECT_EQ(seen, x.shown);
    }
}

TEST(qt_notifier, a_box_shows_title_text_and_icon) {
    struct c {
        msg_icon icon;
        QMessageBox::Icon shown;
    } cases[] = {
        {msg_icon::none, QMessageBox::NoIcon},
        {msg_icon::information, QMessageBox::Information},
        {msg_icon::exclamation, QMessageBox::Warning},
        {msg_icon::question, QMessageBox::Question},
        {msg_icon::stop, QMessageBox::Critical},
    };
    qt_notifier note;
    for (const auto& x : cases) {
        QString title, text;
        QMessageBox::Icon icon{};
        on_box([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        note.message("Nic z tego...", "Błąd zapisu\rpliku ŻÓŁW.MEM\r\nkoniec", x.icon,
                     msg_buttons::ok, 0);
        EXPECT_EQ(title, QString::fromUtf8("Nic z tego..."));
        EXPECT_EQ(text, QString::fromUtf8("Błąd zapisu\npliku ŻÓŁW.MEM\nkoniec"));
        EXPECT_EQ(icon, x.shown);
    }
}

TEST(qt_notifier, the_cause_of_a_message_is_the_boxs_detail_text) {
    qt_notifier note;
    struct c {
        msg_detail detail;
        const char* shown;  // the box's detail text
    } cases[] = {
        {{"ftp", "Serwer 127.0.0.1 odrzucił logowanie."}, "Serwer 127.0.0.1 odrzucił logowanie."},
        {{}, ""},
    };
    for (const auto& x : cases) {
        QString text, detail;
        on_box([&](QMessageBox* box) {
            text = box->text();
            detail = box->detailedText();
            box->button(QMessageBox::Ok)->click();
        });
        note.message_detail("Nic z tego...", "Nie można nawiązać połączenia z serwerem...",
                            x.detail, msg_icon::exclamation, msg_buttons::ok, 0);
        EXPECT_EQ(text, QString::fromUtf8("Nie można nawiązać połączenia z serwerem..."));
        EXPECT_EQ(detail, QString::fromUtf8(x.shown));
    }
}

TEST(qt_notifier, a_box_closes_itself_after_its_time_out) {
    qt_notifier note;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(note.message("Gotowe...", "Zapisano", msg_icon::information, msg_buttons::yes_no, 80),
              msg_answer::timed_out);
    EXPECT_GE(t.elapsed(), 70);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Answered before the time-out: the answer, not timed_out.
    on_box([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(note.message("Pytanie", "Czy?", msg_icon::question, msg_buttons::yes_no, 10000),
              msg_answer::yes);
}

TEST(qt_notifier, the_waiting_text_stays_until_replaced_or_removed) {
    QMainWindow w;
    w.show();
    qt_notifier note;
    note.set_parent(&w);
    EXPECT_EQ(note.wait_window(), nullptr);
    note.wait("Trwa pobieranie danych...");
    QWidget* win = note.wait_window();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(win->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(win->isModal());
    EXPECT_EQ(note.wait_label()->text(), QString::fromUtf8("Trwa pobieranie danych..."));

    // Other windows stay usable meanwhile, and the text stays across events.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(win->isVisible());

    note.wait("Import: 1000 pozycji");
    EXPECT_EQ(note.wait_window(), win);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(note.wait_label()->text(), QString::fromUtf8("Import: 1000 pozycji"));
    note.wait_clear();
    EXPECT_FALSE(win->isVisible());
    note.wait_clear();  // nothing to remove: no harm
    note.wait("Znowu");
    EXPECT_TRUE(win->isVisible());
}

// The strip in its corner and a work screen in the middle of the screen,
// the screen active.
struct strip_and_screen {
    QMainWindow strip;
    QWidget screen{nullptr, Qt::Window};
    QLineEdit* field = new QLineEdit(&screen);
    strip_and_screen() {
        strip.setGeometry(20, 20, 600, 50);
        strip.show();
        screen.setGeometry(300, 200, 800, 500);
        screen.show();
        QApplication::setActiveWindow(&screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        field->setFocus();
    }
};

// A box belongs to the window in use, not to the strip the notifier was
// given: centred on that window, modal, and the focus goes back to the
// field that had it (so what the clerk types next lands there).
TEST(qt_notifier, a_box_is_centred_on_the_window_in_use_and_gives_the_focus_back) {
    strip_and_screen windows;
    QMainWindow& strip = windows.strip;
    QWidget& screen = windows.screen;
    QLineEdit* field = windows.field;
    qt_notifier note;
    note.set_parent(&strip);
    QWidget* owner = nullptr;
    QPoint box_centre;
    bool modal = false;
    on_box([&](QMessageBox* box) {
        owner = box->parentWidget();
        box_centre = box->frameGeometry().center();
        modal = box->isModal();
        // Wide enough for its long title, which a window frame cuts short.
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(note.message("W dniu dzisiejszym nie aktualizowano katalogu...",
                           "Czy chcesz pobrać i wczytać ewentualne aktualizacje?",
                           msg_icon::question, msg_buttons::yes_no, 0),
              msg_answer::no);
    EXPECT_EQ(owner, &screen);
    EXPECT_TRUE(modal);
    EXPECT_LE((box_centre - screen.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    QTest::keyClicks(QApplication::focusWidget(), "DRA");
    EXPECT_EQ(field->text(), QStringLiteral("DRA"));

    // The next box, asked while no window is active (the window system has
    // not given the screen its activation back yet), goes to the same
    // window.
    QApplication::setActiveWindow(nullptr);
    on_box([&](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    note.message("Gotowe...", "Zakończono transfer plików i aktualizację...", msg_icon::information,
                 msg_buttons::ok, 0);
    EXPECT_EQ(owner, &screen);
}

// The waiting text grows and shrinks with its text, sits centred on the
// window in use and stays above that window only.
TEST(qt_notifier, the_waiting_text_fits_its_text_and_sits_on_the_window_in_use) {
    strip_and_screen windows;
    QMainWindow& strip = windows.strip;
    QWidget& screen = windows.screen;
    qt_notifier note;
    note.set_parent(&strip);
    for (const char* text : {"Nawiązywanie połączenia...",
                             "Sprawdzanie struktury pliku 20120705081500_INFO.DBF w folderze "
                             "import, proszę czekać...",
                             "Krótko"}) {
        SCOPED_TRACE(text);
        note.wait(text);
        QWidget* win = note.wait_window();
        ASSERT_NE(win, nullptr);
        const QLabel* label = note.wait_label();
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(win->width(), label->width());
        EXPECT_LE(win->width(), label->fontMetrics().horizontalAdvance(label->text()) + 80);
        EXPECT_FALSE(win->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(win->parentWidget(), &screen);
        EXPECT_LE((win->geometry().center() - screen.frameGeometry().center()).manhattanLength(),
                  4);
    }
    note.wait_clear();
    EXPECT_FALSE(note.wait_window()->isVisible());
}

TEST(qt_notifier, status_and_progress_texts) {
    QMainWindow w;
    QLabel label;
    qt_notifier note;
    note.status("bez paska");  // no status bar yet: nothing happens
    note.set_status_bar(w.statusBar());
    note.status("Wyjście z programu");
    EXPECT_EQ(w.statusBar()->currentMessage(), QString::fromUtf8("Wyjście z programu"));
    note.progress("1 z 3");  // no progress label: the status bar
    EXPECT_EQ(w.statusBar()->currentMessage(), QString::fromUtf8("1 z 3"));
    note.set_progress_label(&label);
    note.progress("2 z 3");
    EXPECT_EQ(label.text(), QString::fromUtf8("2 z 3"));
    EXPECT_EQ(w.statusBar()->currentMessage(), QString::fromUtf8("1 z 3"));
}

}  // namespace
}  // namespace orb::shell::ui
