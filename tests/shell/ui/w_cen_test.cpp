// The desktop program's start-up as a whole, on real windows: the first
// start asks for the data folder, the title carries the customer, the
// window keeps its limits, one work screen at a time, and the two ways of
// ending through the menu.
#include "shell/ui/w_cen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "shell/check_sys.h"
#include "shell/settings_groups.h"
#include "shell/ui/main_window.h"
#include "shell/ui/screen_handle.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell::ui {
namespace {

namespace fs = std::filesystem;

QString q(const std::string& s) {
    return QString::fromUtf8(s.c_str());
}

struct gui_env {
    test::temp_dir start;
    test::recording_notifier note;
    int folder_asked = 0;
    int logins = 0;
    std::optional<std::string> folder_answer;

    shell_options options() {
        shell_options o;
        o.start_dir = start.str();
        o.note = &note;
        o.clock = std::make_unique<fixed_clock>(date_time{2012, 7, 2, 9, 30, 0});
        o.change_dir = false;
        o.splash = false;
        o.forms.get_sys_dir = [this](context& c, QWidget* parent) -> std::optional<std::string> {
            ++folder_asked;
            EXPECT_NE(parent, nullptr);
            if (!folder_answer) return std::nullopt;
            c.settings.set("sys_dir", setting_value::of_text(*folder_answer));
            EXPECT_TRUE(save_group_of(c.settings, "sys_dir", c.cur_dir, "").ok());
            return folder_answer;
        };
        o.forms.ask_pas = [this](context& c, QWidget*) {
            ++logins;
            c.glob_log = "AB";
            return true;
        };
        return o;
    }
    // A data folder named by ORB_CEN.MEM, verified, with SCR.MEM and a profile.
    fs::path data_folder(double t, double l, double h, double w) {
        fs::path data = start.path() / "dane";
        fs::create_directories(data);
        settings_store s;
        s.set("sys_dir", setting_value::of_text(data.string()));
        EXPECT_TRUE(s.save(start.str() + "/ORB_CEN.MEM", "sys_").ok());
        settings_store scr;
        scr.set("scr_t", setting_value::of_number(t));
        scr.set("scr_l", setting_value::of_number(l));
        scr.set("scr_h", setting_value::of_number(h));
        scr.set("scr_w", setting_value::of_number(w));
        EXPECT_TRUE(scr.save((data / "SCR.MEM").string(), "scr_").ok());
        auto p = profile_from_source(
            R"({"customer_number": 7, "supplier_lines": ["s1", "s2", "s3"],
                "customer_lines": ["Auto Serwis", "Nowak ", " ul. Polna 1", "Żory"],
                "ftp": {"host": "h", "port": 21, "folder": "/k/", "user": "u", "password": "p"},
                "operators": [], "command_password": ""})");
        EXPECT_TRUE(p.ok());
        EXPECT_TRUE(save_profile(data.string(), *p).ok());
        return data;
    }
};

TEST(w_cen, first_start_in_an_empty_folder_asks_for_the_data_folder) {
    gui_env env;
    env.folder_answer = env.start.str() + "/dane";
    shell_app app(env.options());
    ASSERT_TRUE(app.start());
    EXPECT_EQ(env.folder_asked, 1);
    fs::path data = env.start.path() / "dane";
    for (const char* sub : {"import", "ask_ans", "temp"}) EXPECT_TRUE(fs::is_directory(data / sub));
    for (const char* f : {"CEN_ZEW.MEM", "WALUTY.MEM", "CES.MEM"})
        EXPECT_TRUE(fs::exists(data / f));
    ASSERT_EQ(env.note.messages().size(), 2u);
    EXPECT_EQ(env.note.messages()[0].title, "Brak profilu klienta");
    EXPECT_EQ(env.note.messages()[1].title, "System wymaga weryfikacji");

    main_window* w = app.window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), q("CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) "));
    EXPECT_EQ(w->geometry_now(), (window_geometry{100, 20, 50, 750}));
    EXPECT_FALSE(app.ended());
}

TEST(w_cen, without_a_usable_data_folder_the_program_ends) {
    struct c {
        const char* name;
        const char* orb_cen;  // ORB_CEN.MEM's folder below the start folder; nullptr = none
        int asked;
        const char* title;
    } cases[] = {
        {"none chosen", nullptr, 1, "Niezdefiniowany folder podstawowy systemu ORB_CEN"},
        {"below a file", "plik/dane", 0, "Nic z tego..."},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        gui_env env;
        env.start.write("plik", "x");
        if (x.orb_cen) {
            settings_store s;
            s.set("sys_dir", setting_value::of_text(env.start.str() + "/" + x.orb_cen));
            ASSERT_TRUE(s.save(env.start.str() + "/ORB_CEN.MEM", "sys_").ok());
        }
        shell_app app(env.options());
        EXPECT_FALSE(app.start());
        EXPECT_TRUE(app.ended());
        EXPECT_EQ(env.folder_asked, x.asked);
        ASSERT_EQ(env.note.messages().size(), 1u);
        EXPECT_EQ(env.note.messages()[0].title, x.title);
        EXPECT_FALSE(app.window()->isVisible());
        EXPECT_EQ(app.exec(), 0) << "the loop is not entered";
    }
}

TEST(w_cen, title_and_geometry_from_the_data_folder) {
    struct c {
        double t, l, h, w;
        window_geometry want;
    } cases[] = {
        {40, 5, 300, 1200, {100, 20, 50, 800}},
        {200, 300, 30, 500, {200, 300, 30, 500}},
        {100, 10, 60, 750, {100, 20, 50, 750}},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.t);
        gui_env env;
        env.data_folder(x.t, x.l, x.h, x.w);
        shell_app app(env.options());
        ASSERT_TRUE(app.start());
        EXPECT_EQ(env.folder_asked, 0);
        EXPECT_EQ(
            app.window()->windowTitle(),
            q("CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Auto Serwis Nowak ul. Polna 1 Żory"));
        EXPECT_EQ(app.window()->geometry_now(), x.want);
        // The status bar's clock shows the run's clock.
        auto* clock = app.window()->findChild<QLabel*>(QStringLiteral("orb_clock"));
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->text(), QStringLiteral("09:30:00"));
    }
}

// A work screen with a field that has the focus and its "Koniec pracy".
struct screen_widgets {
    std::unique_ptr<QWidget> w;
    QPushButton* koniec = nullptr;
    QLineEdit* field = nullptr;
};

TEST(w_cen, one_work_screen_at_a_time) {
    gui_env env;
    env.data_folder(100, 20, 50, 750);
    shell_app app(env.options());
    screen_widgets c_screen;
    std::string opened;
    for (char letter : std::string("CS")) {
        app.screens().set_opener(letter, [&, letter](context&) -> std::optional<open_screen> {
            opened += letter;
            c_screen.w = std::make_unique<QWidget>();
            auto* lay = new QVBoxLayout(c_screen.w.get());
            c_screen.field = new QLineEdit(c_screen.w.get());
            c_screen.koniec = new QPushButton(QString::fromUtf8("Koniec pracy"), c_screen.w.get());
            lay->addWidget(c_screen.field);
            lay->addWidget(c_screen.koniec);
            c_screen.w->show();
            c_screen.field->setFocus();
            return screen_handle(c_screen.w.get(), c_screen.koniec);
        });
    }
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(CHECK_SYS(app.ctx()));
    env.note.calls.clear();

    app.choose('C');
    ASSERT_EQ(opened, "C");
    EXPECT_EQ(env.logins, 1);
    QApplication::setActiveWindow(c_screen.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(c_screen.w.get()));
    EXPECT_TRUE(c_screen.field->hasFocus());

    // Other choices, from code and from the menu, only move the focus.
    app.choose('S');
    EXPECT_EQ(opened, "C");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c_screen.koniec->hasFocus(); }, 2000));
    c_screen.field->setFocus();
    app.window()->pad_program()->actions()[2]->trigger();  // "3 - SERWIS"
    EXPECT_EQ(opened, "C");
    EXPECT_TRUE(QTest::qWaitFor([&] { return c_screen.koniec->hasFocus(); }, 2000));

    // Closed, the next choice opens the other screen without a second login.
    c_screen.w->hide();
    app.window()->pad_program()->actions()[2]->trigger();
    EXPECT_EQ(opened, "CS");
    EXPECT_EQ(env.logins, 1);
    // "2 - POJAZDY" has no screen in this program: nothing opens, nothing ends.
    c_screen.w->hide();
    app.window()->pad_program()->actions()[1]->trigger();
    EXPECT_EQ(opened, "CS");
    EXPECT_FALSE(app.ended());
    EXPECT_TRUE(env.note.messages().empty());
}

// Runs the app's event loop with `script` posted into it and answers what
// exec() answered and how long the loop ran; a loop that does not end within
// 10 seconds fails the test and is stopped.
struct loop_run {
    int status = -1;
    qint64 ms = 0;
    bool stopped = false;
};
loop_run run_loop(shell_app& app, const std::function<void()>& script) {
    loop_run r;
    QTimer::singleShot(0, script);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        r.stopped = true;
        app.end_program(shell_app::end_kind::failed);
        QCoreApplication::exit(99);
    });
    watchdog.start(10000);
    QElapsedTimer t;
    t.start();
    r.status = app.exec();
    r.ms = t.elapsed();
    EXPECT_FALSE(r.stopped) << "the event loop did not end";
    return r;
}

// Presses a pad's key in the main window, then an item's key in its pop-up.
void menu_keys(main_window* w, Qt::Key pad, Qt::Key item_key) {
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, pad, Qt::AltModifier);
    QWidget* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()); }, 2000));
    QTest::keyClick(popup, item_key, Qt::AltModifier);
}

TEST(w_cen, the_two_ends_of_the_menu_end_the_running_loop) {
    struct c {
        const char* name;
        Qt::Key pad;  // Koniec (Alt+K), "Zakończenie pracy programu"; Program (Alt+S) "Zakończenie
                      // pracy"
        bool saves;
    } cases[] = {{"koniec full", Qt::Key_K, true}, {"at once", Qt::Key_S, false}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        gui_env env;
        fs::path data = env.data_folder(100, 20, 50, 750);
        fs::remove(data / "SCR.MEM");
        shell_app app(env.options());
        ASSERT_TRUE(app.start());
        app.window()->apply_geometry(window_geometry{150, 60, 40, 600});
        const loop_run r = run_loop(app, [&] { menu_keys(app.window(), x.pad, Qt::Key_Z); });
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(app.ended());
        EXPECT_TRUE(app.window()->isVisible()) << "ended without asking the window to close";
        EXPECT_EQ(fs::exists(data / "SCR.MEM"), x.saves);
        if (x.saves) {
            settings_store s;
            ASSERT_TRUE(s.restore((data / "SCR.MEM").string()).ok());
            EXPECT_EQ(s.number("scr_t"), 150);
            EXPECT_EQ(s.number("scr_l"), 60);
            EXPECT_EQ(s.number("scr_h"), 40);
            EXPECT_EQ(s.number("scr_w"), 600);
        }
        // The closing steps ran once: a second end changes nothing.
        fs::remove(data / "SCR.MEM");
        app.end_full();
        EXPECT_FALSE(fs::exists(data / "SCR.MEM"));
        EXPECT_EQ(app.exit_status(), 0);
    }
}

// A work screen whose "Koniec pracy" ends the program as the real screens'
// do, and whose close handler refuses, as a window may.
struct refusing_screen : QWidget {
    bool closing_refused = false;
    void closeEvent(QCloseEvent* e) override {
        closing_refused = true;
        e->ignore();
    }
};

TEST(w_cen, the_ends_inside_the_running_loop_and_their_status) {
    struct c {
        const char* name;
        std::function<void(shell_app&)> end;
        int status;
    } cases[] = {
        {"the screen's Koniec pracy", [](shell_app& a) { a.end_now(); }, 0},
        {"a planned end", [](shell_app& a) { a.end_program(shell_app::end_kind::planned); }, 0},
        {"a failed login", [](shell_app& a) { a.end_program(shell_app::end_kind::failed); }, 1},
        // The handler's general message answered Cancel.
        {"the error handler",
         [](shell_app& a) {
             a.ctx().errors->report({4242, "awaria", "test", "w_cen_test", 1});
         },
         1},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        gui_env env;
        env.data_folder(100, 20, 50, 750);
        shell_app app(env.options());
        ASSERT_TRUE(app.start());
        env.note.answer(msg_answer::cancel);
        refusing_screen screen;
        screen.show();
        // From inside a modal form's own loop, as a timer or a button does.
        QDialog form(&screen);
        const loop_run r = run_loop(app, [&] {
            QTimer::singleShot(50, [&] { x.end(app); });
            form.exec();
        });
        EXPECT_EQ(r.status, x.status);
        EXPECT_LT(r.ms, 5000);
        EXPECT_TRUE(app.ended());
    }
}

TEST(w_cen, an_end_before_the_loop_keeps_it_from_running) {
    gui_env env;
    env.data_folder(100, 20, 50, 750);
    shell_app app(env.options());
    ASSERT_TRUE(app.start());
    app.end_now();
    const loop_run r = run_loop(app, [] {});
    EXPECT_EQ(r.status, 0);
    // A nested loop after it still runs: nothing was left ending the loops.
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    QTest::qWait(50);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace orb::shell::ui
