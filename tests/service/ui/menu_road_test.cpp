// "3 - SERWIS" from the main window's menu: main_cen opens the tables, asks
// for the login once, and opens the service screen registered under "S" (the
// opener and hook as the desktop program wires them); a second choice only
// moves the focus to its "Koniec pracy"; "Koniec pracy" ends the run.
#include "support/menu_road.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "service/ui/cen_ser.h"
#include "shell/check_sys.h"

namespace orb::service::ui {
namespace {

TEST(service_menu_road, serwis_opens_the_service_screen_once) {
    test::menu_road road;
    shell::ui::shell_app& app = road.app();
    cen_ser_hooks hooks;
    hooks.end_program = road.end_program();
    app.screens().set_opener('S', cen_ser_opener(hooks));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(shell::CHECK_SYS(app.ctx()));

    road.choose(2);  // "3 - SERWIS"
    QPointer<cen_ser> screen = test::shown_screen<cen_ser>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(road.logins(), 1);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Rejestracja przeglądów - Jan Kowalski"));
    EXPECT_TRUE(app.screens().is_open());
    // The tables main_cen opened are the screen's.
    EXPECT_TRUE(app.ctx().areas.at("BSR"));
    EXPECT_TRUE(app.ctx().areas.at("BSP"));
    EXPECT_TRUE(app.ctx().areas.at("PJK"));

    // A second choice moves the focus to "Koniec pracy" and opens nothing new.
    QApplication::setActiveWindow(screen);
    screen->pole_vin(1)->setFocus();
    road.choose(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->bt_end()->hasFocus(); }, 2000));
    EXPECT_EQ(test::shown_screens<cen_ser>(), 1);

    // Esc closes it; the menu opens a fresh one without a second login.
    QTest::keyClick(screen, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(app.screens().is_open());
    road.choose(2);
    screen = test::shown_screen<cen_ser>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(road.logins(), 1);

    screen->bt_end()->click();
    QApplication::processEvents();
    EXPECT_TRUE(road.ended());
    EXPECT_FALSE(app.ctx().areas.at("BSR"));
}

}  // namespace
}  // namespace orb::service::ui
