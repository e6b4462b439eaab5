// "2 - POJAZDY" from the main window's menu: main_cen opens the tables, asks
// for the login once, and opens the vehicle screen registered under "P" (the
// opener and hook as the desktop program wires them); a second choice only
// moves the focus to its "Koniec pracy"; "Koniec pracy" ends the run.
#include "support/menu_road.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "shell/check_sys.h"
#include "vehicles/ui/cen_car.h"

namespace orb::vehicles::ui {
namespace {

TEST(vehicle_menu_road, pojazdy_opens_the_vehicle_screen_once) {
    test::menu_road road;
    shell::ui::shell_app& app = road.app();
    cen_car_hooks hooks;
    hooks.end_program = road.end_program();
    app.screens().set_opener('P', cen_car_opener(hooks));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(shell::CHECK_SYS(app.ctx()));

    road.choose(1);  // "2 - POJAZDY"
    QPointer<cen_car> screen = test::shown_screen<cen_car>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(road.logins(), 1);
    EXPECT_EQ(screen->windowTitle(),
              QStringLiteral("Rejestracja pojazdów sprzedanych  - Jan Kowalski"));
    EXPECT_TRUE(app.screens().is_open());
    // The tables main_cen opened are the screen's.
    EXPECT_TRUE(app.ctx().areas.at("BSP"));
    EXPECT_TRUE(app.ctx().areas.at("PJK"));

    // A second choice moves the focus to "Koniec pracy" and opens nothing new.
    QApplication::setActiveWindow(screen);
    screen->pole_vin()->setFocus();
    road.choose(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->bt_end()->hasFocus(); }, 2000));
    EXPECT_EQ(test::shown_screens<cen_car>(), 1);

    // Esc closes it; the menu opens a fresh one without a second login.
    QTest::keyClick(screen, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(app.screens().is_open());
    road.choose(1);
    screen = test::shown_screen<cen_car>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(road.logins(), 1);

    screen->bt_end()->click();
    QApplication::processEvents();
    EXPECT_TRUE(road.ended());
    EXPECT_FALSE(app.ctx().areas.at("BSP"));
}

}  // namespace
}  // namespace orb::vehicles::ui
