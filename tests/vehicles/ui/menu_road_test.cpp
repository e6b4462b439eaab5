// "2 - POJAZDY" from the main window's menu: main_cen opens the tables, asks
// for the login once, and opens the vehicle screen registered under "P" (the
// opener and hook as the desktop program wires them); a second choice only
// moves the focus to its "Koniec pracy"; "Koniec pracy" ends the run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "shell/check_sys.h"
#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "shell/ui/main_window.h"
#include "shell/ui/w_cen.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "vehicles/ui/cen_car.h"

namespace orb::vehicles::ui {
namespace {

namespace fs = std::filesystem;

cen_car* shown_screen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<cen_car*>(w); s && s->isVisible()) return s;
    return nullptr;
}

TEST(vehicle_menu_road, pojazdy_opens_the_vehicle_screen_once) {
    test::temp_dir start;
    test::recording_notifier note;
    int logins = 0;
    const fs::path data = start.path() / "dane";
    fs::create_directories(data);
    shell::settings_store s;
    s.set("sys_dir", shell::setting_value::of_text(data.string()));
    ASSERT_TRUE(s.save(start.str() + "/ORB_CEN.MEM", "sys_").ok());
    auto p = shell::profile_from_source(
        R"({"customer_number": 7, "supplier_lines": ["s1", "s2", "s3"],
            "customer_lines": ["Auto Serwis", "Nowak", "ul. Polna 1", "Żory"],
            "ftp": {"host": "h", "port": 21, "folder": "/k/", "user": "u", "password": "p"},
            "operators": [], "command_password": ""})");
    ASSERT_TRUE(p.ok());
    ASSERT_TRUE(shell::save_profile(data.string(), *p).ok());

    shell::ui::shell_options o;
    o.start_dir = start.str();
    o.note = &note;
    o.clock = std::make_unique<fixed_clock>(date_time{2024, 5, 17, 9, 30, 0});
    o.change_dir = false;
    o.splash = false;
    o.forms.ask_pas = [&logins](shell::context& c, QWidget*) {
        ++logins;
        c.glob_log = "JK";
        c.glob_im = "Jan";
        c.glob_naz = "Kowalski";
        return true;
    };
    shell::ui::shell_app app(std::move(o));
    bool ended = false;
    cen_car_hooks hooks;
    hooks.end_program = [&] {
        ended = true;
        app.end_now();
    };
    app.screens().set_opener('P', cen_car_opener(hooks));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(shell::CHECK_SYS(app.ctx()));

    app.window()->pad_program()->actions()[1]->trigger();  // "2 - POJAZDY"
    QPointer<cen_car> screen = shown_screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(screen->windowTitle(),
              QStringLiteral("Rejestracja pojazdów sprzedanych  - Jan Kowalski"));
    EXPECT_TRUE(app.screens().is_open());
    // The tables main_cen opened are the screen's.
    EXPECT_TRUE(app.ctx().areas.at("BSP"));
    EXPECT_TRUE(app.ctx().areas.at("PJK"));

    // A second choice moves the focus to "Koniec pracy" and opens nothing new.
    QApplication::setActiveWindow(screen);
    screen->pole_vin()->setFocus();
    app.window()->pad_program()->actions()[1]->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->bt_end()->hasFocus(); }, 2000));
    int screens = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<cen_car*>(w) && w->isVisible()) ++screens;
    EXPECT_EQ(screens, 1);

    // Esc closes it; the menu opens a fresh one without a second login.
    QTest::keyClick(screen, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(app.screens().is_open());
    app.window()->pad_program()->actions()[1]->trigger();
    screen = shown_screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(logins, 1);

    screen->bt_end()->click();
    QApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(app.ctx().areas.at("BSP"));
}

}  // namespace
}  // namespace orb::vehicles::ui
