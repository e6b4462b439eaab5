// What closes every table (the structure verification, the command line)
// closes the open price-list screen first, as its "Koniec pracy" would,
// without ending the program: no grid keeps a table closed under it (keys in
// the old grid, run under AddressSanitizer, touch no freed memory), and the
// next menu choice opens the screen again on its tables. The same with an
// order form open over the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <functional>

#include "../../shell/ui/modal_driver.h"
#include "orders/ui/zam_akt_form.h"
#include "orders/ui/zam_arch_form.h"
#include "pricelist/ui/cen_zew.h"
#include "pricelist/ui/order_hooks.h"
#include "shell/check_sys.h"
#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "shell/ui/command_line_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/tak_nie.h"
#include "shell/ui/w_cen.h"
#include "store/access.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::pricelist::ui {
namespace {

namespace fs = std::filesystem;

// The desktop program's shell over a verified data folder whose basic list
// holds forty items, with the real price-list screen and its order forms,
// the real command line, a profile and a login that always succeeds.
struct screen_run {
    test::temp_dir start;
    test::recording_notifier note;
    std::unique_ptr<shell::ui::shell_app> app;

    screen_run() {
        const fs::path data = start.path() / "dane";
        fs::create_directories(data);
        shell::settings_store s;
        s.set("sys_dir", shell::setting_value::of_text(data.string()));
        EXPECT_TRUE(s.save(start.str() + "/ORB_CEN.MEM", "sys_").ok());
        // A customer profile: without one the menu offers no login.
        shell::customer_profile profile;
        profile.glob_user_nr = 1;
        EXPECT_TRUE(shell::save_profile(data.string(), profile).ok());

        shell::ui::shell_options o;
        o.start_dir = start.str();
        o.note = &note;
        o.clock = std::make_unique<fixed_clock>(date_time{2012, 7, 2, 9, 30, 0});
        o.change_dir = false;
        o.splash = false;
        o.forms.ask_pas = [](shell::context& c, QWidget*) {
            c.glob_log = "ADM";
            return true;
        };
        o.forms.com_line = [](shell::context& c, QWidget* parent) {
            shell::ui::com_line(c, parent);
        };
        app = std::make_unique<shell::ui::shell_app>(std::move(o));
        app->screens().set_opener('C', cen_zew_opener(with_order_forms({})));
        EXPECT_TRUE(app->start());
        shell::context& ctx = app->ctx();
        EXPECT_TRUE(shell::CHECK_SYS(ctx));
        // Updated today: no update question when the screen comes up.
        ctx.settings.set("akt_uzup", shell::setting_value::of_text("20120702080000"));
        ctx.settings.set("akt_uday", shell::setting_value::of_date({2012, 7, 2}));
        auto db = store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, false,
                                                  *ctx.errors);
        EXPECT_TRUE(db);
        if (!db) return;
        auto t = db->open("CENY_XX", store::access::shared);
        EXPECT_TRUE(t);
        if (!t) return;
        char code[16];
        for (int i = 1; i <= 40; ++i) {
            std::snprintf(code, sizeof code, "K-%03d", i);
            EXPECT_TRUE(t->append({{"KOD_PROD", std::string(code)},
                                   {"NAZWA", std::string("Część ") + code},
                                   {"CENA", double(i)},
                                   {"INDEKS", double(i)}}));
        }
        note.calls.clear();
    }

    cen_zew* screen() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<cen_zew*>(w); s && s->isVisible()) return s;
        return nullptr;
    }
    cen_zew* open_screen() {
        app->window()->pad_program()->actions()[0]->trigger();  // "1 - CZĘŚCI "
        return screen();
    }
    // What the menu's "Struktura baz danych" and "Wiersz  polecenia" run.
    void verification() { app->window()->pop_verify()->actions()[0]->trigger(); }
    void command_line() {
        test::on_modal<shell::ui::tak_nie_form>([](shell::ui::tak_nie_form* f) {
            QTest::mouseClick(f->bt_rezygnacja(), Qt::LeftButton);
        });
        app->window()->pop_verify()->actions()[1]->trigger();
    }
};

// Keys a user presses in a grid.
void keys_in(QTableView* grid) {
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home})
        QTest::keyClick(grid, k);
}

// The screen that was open is gone and held no table; the next choice opens
// a new one on its tables, whose grid answers keys.
void closed_then_reopened(screen_run& run, QPointer<cen_zew> old, QPointer<QTableView> old_grid) {
    EXPECT_TRUE(old.isNull() || !old->isVisible()) << "the screen was closed";
    if (!old_grid.isNull()) {
        EXPECT_EQ(old_grid->model()->rowCount(), 0) << "the closed screen holds no rows";
        keys_in(old_grid);
    }
    QTest::qWait(50);  // its deletion, once no form of it is left
    EXPECT_TRUE(old.isNull());
    EXPECT_FALSE(run.app->ended());

    cen_zew* again = run.open_screen();
    ASSERT_NE(again, nullptr) << "the menu choice opened the screen again";
    EXPECT_NE(again, old.data());
    ASSERT_GT(again->grid()->model()->rowCount(), 0);
    const QString first = again->pole_oznaczenie()->text();
    keys_in(again->grid());
    QTest::keyClick(again->grid(), Qt::Key_Down);
    EXPECT_NE(again->pole_oznaczenie()->text(), first) << "the grid moves on its list";
}

TEST(tables_closed_under_screen, the_verification_and_the_command_line_close_the_screen_first) {
    struct c {
        const char* name;
        std::function<void(screen_run&)> close_tables;
    } cases[] = {
        {"structure verification", [](screen_run& r) { r.verification(); }},
        {"command line", [](screen_run& r) { r.command_line(); }},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        screen_run run;
        QPointer<cen_zew> s = run.open_screen();
        ASSERT_FALSE(s.isNull());
        QPointer<QTableView> grid = s->grid();
        keys_in(grid);
        x.close_tables(run);
        EXPECT_EQ(run.app->ctx().areas.at(cen_zew_alias), nullptr);
        closed_then_reopened(run, s, grid);
    }
}

TEST(tables_closed_under_screen, an_open_order_form_is_closed_with_the_screen) {
    struct c {
        const char* name;
        std::function<QPushButton*(cen_zew*)> button;
    } cases[] = {
        {"Bieżące zamówienie", [](cen_zew* s) { return s->bt_biezace(); }},
        {"Archiwum zamówień", [](cen_zew* s) { return s->bt_archiwum(); }},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        screen_run run;
        QPointer<cen_zew> s = run.open_screen();
        ASSERT_FALSE(s.isNull());
        QPointer<QTableView> grid = s->grid();
        QPointer<QTableView> form_grid;
        bool form_seen = false;
        // While the form is up, something closes every table (as a timer's
        // catalogue update may; the menu itself is blocked by the form).
        test::on_modal<QDialog>([&](QDialog* f) {
            form_seen = true;
            if (auto* a = qobject_cast<orders::ui::zam_akt_form*>(f)) form_grid = a->grid();
            if (auto* a = qobject_cast<orders::ui::zam_arch_form*>(f)) form_grid = a->lines_grid();
            run.verification();
            EXPECT_FALSE(f->isVisible()) << "the form was closed with its screen";
            if (!form_grid.isNull()) keys_in(form_grid);
            if (f->isVisible()) f->reject();  // a failed test does not hang
        });
        QTest::mouseClick(x.button(s), Qt::LeftButton);
        EXPECT_TRUE(form_seen);
        closed_then_reopened(run, s, grid);
    }
}

}  // namespace
}  // namespace orb::pricelist::ui
