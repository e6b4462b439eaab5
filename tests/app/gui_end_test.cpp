// Every way out of the desktop program, as a process on the offscreen
// platform with its real event loop: the program is driven by a key script
// (and, for the technical break, a clock sixty times as fast) read from its
// environment, and must end by itself with the right exit status: 0 after a
// planned end, 1 after a failed login or a failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "app/cli_process.h"
#include "app/gui_process.h"
#include "app/start_folder.h"
#include "support/temp_dir.h"
#include "support/zam_part_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// How long a road may take before the test calls it hanging (the slowest,
// the break's messages, close by themselves after 5 seconds; parallel test
// runs under the sanitizers make everything slower).
constexpr int end_limit_ms = 40000;

struct road {
    const char* name;
    const char* keys;
    int want_status;
    std::function<void(const fs::path& dir)> check;  // what the road leaves behind
};

#define COMMAND_LINE "@main Alt+N Alt+W Alt+C ?Obsługa =SERWIS Return ?Wiersz "

TEST(gui_end, every_road_of_the_menu_and_the_forms_ends_the_process) {
    const road roads[] = {
        {"Koniec, Zakończenie pracy programu", "@main Alt+K Alt+Z", 0,
         [](const fs::path& d) { EXPECT_TRUE(fs::exists(d / "SCR.MEM")) << "geometry saved"; }},
        {"Program, Zakończenie pracy", "@main Alt+S Alt+Z", 0,
         [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "SCR.MEM")) << "not saved"; }},
        {"failed login", "@main Alt+S Alt+S ?Podaj =XX Tab =BAD Tab", 1, nullptr},
        {"Koniec pracy of the price-list screen",
         // A second choice of the screen moves the focus to its "Koniec pracy".
         LOGIN_ADM " @main Alt+S Alt+S ~300 Space", 0,
         [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "SCR.MEM")) << "not saved"; }},
        {"zmień of the information form", "@main Alt+N Alt+I ?... Tab Space ?Parametry Escape", 0,
         [](const fs::path& d) {
             // Cancelled: ORB_CEN.MEM still names this folder.
             const cli_result got = run_cli_in(d.string(), {"get", "sys_dir"});
             EXPECT_EQ(fs::path(got.out.substr(0, got.out.find('\n'))).lexically_normal(),
                       (d / "").lexically_normal());
         }},
        {"the error handler's end after a failed command",
         // The general message: Cancel (Escape) ends the program.
         COMMAND_LINE "=SELEKT Tab Tab Space ? Escape", 1, nullptr},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.name);
        temp_dir dir;
        make_start_folder(dir.str(), true);
        fs::remove(dir.path() / "SCR.MEM");
        gui_process gui(dir.str(), {}, {{"ORB_TEST_KEYS", r.keys}});
        ASSERT_TRUE(gui.ends_within(end_limit_ms)) << "still running";
        EXPECT_EQ(gui.status, r.want_status);
        std::printf("  %s: %.1f s\n", r.name, gui.seconds);
        if (r.check) r.check(dir.path());
    }
}

TEST(gui_end, a_damaged_table_is_repaired_and_the_process_ends_after_the_closing_message) {
    // The basic list with a thousand items, its code index spoiled in the
    // middle: the search for a middle code meets the damage.
    temp_dir dir;
    make_start_folder(dir.str(), true);
    const cli_result fill =
        run_cli_in(dir.str(), {"--data", dir.str(), "sql",
                               "INSERT INTO CENY_XX (KOD_PROD, NAZWA, CENA, INDEKS) WITH RECURSIVE "
                               "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                               "SELECT printf('K%05d', i), 'Część ' || i, i, i FROM n"});
    ASSERT_EQ(fill.exit_code, 0) << fill.err;
    damage_middle_leaf(dir.str() + "/", "CENY_XX#ceny_xx1");

    gui_process gui(
        dir.str(), {},
        {{"ORB_TEST_KEYS", LOGIN_ADM " @cen_zew =K00500 "
                                     "?Wymagany Return ?Gotowe Return ?Zamykanie Return"}});
    ASSERT_TRUE(gui.ends_within(end_limit_ms)) << "still running";
    EXPECT_EQ(gui.status, 1);
    std::printf("  repair: %.1f s\n", gui.seconds);
    // The backup the repair made is a table of the container now, and the
    // list is whole again.
    const cli_result t = run_cli_in(dir.str(), {"--data", dir.str(), "tables"});
    EXPECT_NE(t.out.find("CENY_XX_"), std::string::npos) << t.out << t.err;
    null_error_sink sink;
    auto db =
        store::database::open_container(dir.str() + "/", "CEN", store::access::shared, false, sink);
    ASSERT_TRUE(db);
    EXPECT_EQ(integrity(*db), "ok;");
}

// The technical break: the monitor's clock runs sixty times as fast, so its
// 30-second checks come twice a second and a minute passes in one.
TEST(gui_end, the_technical_break_ends_the_process) {
    struct c {
        const char* name;
        const char* before;  // STOP.CEN before the start; nullptr = none
        const char* during;  // written while the program runs; nullptr = nothing
        const char* left;    // STOP.CEN afterwards
    } cases[] = {
        {"at start (kod.1)", "-1", nullptr, "-1"},
        {"during the countdown (kod.3)", nullptr, "-1", "-1"},
        {"at the deadline", nullptr, "2", "-1"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        temp_dir dir;
        make_start_folder(dir.str(), true);
        if (x.before) dir.write("STOP.CEN", x.before);
        gui_process gui(dir.str(), {}, {{"ORB_TEST_TIME_SCALE", "60"}});
        if (x.during) {
            // Well into its event loop before the break is announced.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            ASSERT_TRUE(gui.running()) << "ended before the break";
            dir.write("STOP.CEN", x.during);
        }
        ASSERT_TRUE(gui.ends_within(end_limit_ms)) << "still running";
        EXPECT_EQ(gui.status, 0);
        std::printf("  %s: %.1f s\n", x.name, gui.seconds);
        EXPECT_EQ(temp_dir::read(dir.path() / "STOP.CEN"), x.left);
    }
}

}  // namespace
}  // namespace orb::test
