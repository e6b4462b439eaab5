// The start-up without windows: title, VAT rate, geometry limits, and the
// preparation of a run on a new, an existing and a broken data folder.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "shell/settings_groups.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

TEST(startup, vat_rate_changes_on_the_first_day_of_2011) {
    struct c {
        date_time day;
        double rate;
    } cases[] = {
        {{2010, 12, 31, 23, 59, 59}, 22},
        {{2011, 1, 1, 0, 0, 0}, 23},
        {{1999, 6, 1}, 22},
        {{2012, 6, 28, 12, 0, 0}, 23},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::to_string(x.day.year) + "-" + std::to_string(x.day.month));
        EXPECT_EQ(vat_rate_on(x.day), x.rate);
    }
}

TEST(startup, title_joins_the_trimmed_caption_lines) {
    struct c {
        std::string l1, l2, l3, title;
    } cases[] = {
        {"", "", "", "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) "},
        {"Auto Serwis Nowak", "ul. Polna 1", "00-950 Warszawa",
         "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Auto Serwis Nowak ul. Polna 1 00-950 "
         "Warszawa"},
        // A second caption field left empty leaves line_adr1 ending in a blank.
        {"Firma ", "  Łódź  ", "", "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Firma Łódź"},
        {"", "", "Kraków", "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Kraków"},
    };
    for (const auto& x : cases) {
        customer_profile p;
        p.line_adr1 = x.l1;
        p.line_adr2 = x.l2;
        p.line_adr3 = x.l3;
        EXPECT_EQ(main_title(p), x.title);
    }
    EXPECT_EQ(start_title(), "Dravel-ORB_TARIF v.1.14");
}

TEST(startup, geometry_keeps_its_limits) {
    struct c {
        double t, l, h, w;
        window_geometry restored, strip;
    } cases[] = {
        // The defaults: 60 high is cut to the strip.
        {100, 10, 60, 750, {100, 20, 60, 750}, {100, 20, 50, 750}},
        {30, 5, 300, 1200, {100, 20, 300, 1200}, {100, 20, 50, 800}},
        {400, 600, 5, 100, {400, 600, 10, 450}, {400, 600, 10, 450}},
        {-50, -50, 0, 0, {100, 20, 10, 450}, {100, 20, 10, 450}},
        {250.6, 33.4, 40, 640, {251, 33, 40, 640}, {251, 33, 40, 640}},
        // Far off any screen: kept in range instead of overflowing an int.
        {1e12, 1e12, 1e12, 1e12, {100000, 100000, 100000, 100000}, {100000, 100000, 50, 800}},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.t);
        settings_store s;
        s.set("scr_t", setting_value::of_number(x.t));
        s.set("scr_l", setting_value::of_number(x.l));
        s.set("scr_h", setting_value::of_number(x.h));
        s.set("scr_w", setting_value::of_number(x.w));
        EXPECT_EQ(restored_geometry(s), x.restored);
        EXPECT_EQ(strip_geometry(restored_geometry(s)), x.strip);
    }
}

struct start_env {
    test::temp_dir start;
    test::recording_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 1, 12, 0, 0}};
    context ctx;
    int asked = 0;
    std::string asked_with;
    std::optional<std::string> answer;
    startup_hooks hooks;

    start_env() {
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        hooks.change_dir = false;
        // The selection form: it proposes the start folder + "dane" and,
        // confirmed, saves ORB_CEN.MEM in the start folder.
        hooks.get_sys_dir = [this](context& c) -> std::optional<std::string> {
            ++asked;
            asked_with = c.cur_dir;
            if (!answer) return std::nullopt;
            c.settings.set("sys_dir", setting_value::of_text(*answer));
            EXPECT_TRUE(save_group_of(c.settings, "sys_dir", c.cur_dir, "").ok());
            return answer;
        };
    }
    startup_report run() { return prepare_run(ctx, start.str(), hooks); }
    void orb_cen(const std::string& dir) const {
        settings_store s;
        s.set("sys_dir", setting_value::of_text(dir));
        ASSERT_TRUE(s.save(start.str() + "/ORB_CEN.MEM", "sys_").ok());
    }
};

TEST(startup, first_start_in_an_empty_folder) {
    start_env env;
    env.answer = env.start.str() + "/dane";
    auto rep = env.run();
    ASSERT_EQ(rep.outcome, startup_outcome::ready);
    EXPECT_EQ(env.asked, 1);
    EXPECT_EQ(env.asked_with, env.start.str() + "/");

    fs::path data = env.start.path() / "dane";
    EXPECT_EQ(env.ctx.sys_dir, data.string() + "/");
    for (const char* sub : {"import", "ask_ans", "temp"})
        EXPECT_TRUE(fs::is_directory(data / sub)) << sub;
    for (const char* f : {"CEN_ZEW.MEM", "WALUTY.MEM", "CES.MEM"})
        EXPECT_TRUE(fs::exists(data / f)) << f;
    for (const char* f : {"VERSION.MEM", "SCR.MEM", "AKT_UZUP.MEM"})
        EXPECT_FALSE(fs::exists(data / f)) << f;
    EXPECT_TRUE(fs::exists(env.start.path() / "ORB_CEN.MEM"));

    // Two messages: no profile yet (and how to issue one), and the container
    // has to be built first.
    ASSERT_EQ(env.note.messages().size(), 2u) << env.note.message_texts()[0];
    EXPECT_EQ(env.note.messages()[0].title, "Brak profilu klienta");
    EXPECT_NE(env.note.messages()[0].text.find("profile issue"), std::string::npos);
    EXPECT_EQ(env.note.messages()[1].title, "System wymaga weryfikacji");
    EXPECT_EQ(env.note.messages()[1].text, "Zacznij od opcji 'weryfikacja struktur'...");

    EXPECT_EQ(rep.title, "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) ");
    EXPECT_EQ(rep.geometry, (window_geometry{100, 20, 50, 750}));
    EXPECT_EQ(env.ctx.glob_open, "NOSELECT");
    EXPECT_EQ(env.ctx.glob_vat_a, 23);
    EXPECT_EQ(env.ctx.settings.text("cen_naz0"), "Podstawowy");
    EXPECT_EQ(env.ctx.settings.text("ces_m_1"), "Pobieda");

    // The next start finds the folder in ORB_CEN.MEM and asks nothing.
    start_env again;
    again.ctx.settings = {};
    auto rep2 = prepare_run(again.ctx, env.start.str(), again.hooks);
    EXPECT_EQ(rep2.outcome, startup_outcome::ready);
    EXPECT_EQ(again.asked, 0);
    EXPECT_EQ(again.ctx.sys_dir, data.string() + "/");
}

TEST(startup, no_folder_chosen_ends_the_start_and_writes_nothing) {
    start_env env;  // the form is left with "Rezygnacja"
    auto rep = env.run();
    EXPECT_EQ(rep.outcome, startup_outcome::no_data_folder);
    EXPECT_EQ(env.asked, 1);
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Niezdefiniowany folder podstawowy systemu ORB_CEN");
    EXPECT_EQ(env.note.messages()[0].text, "Wcisnij ENTER...");
    EXPECT_TRUE(fs::is_empty(env.start.path()));
}

TEST(startup, a_data_folder_that_cannot_be_made_is_reported) {
    struct c {
        const char* name;
        std::string folder;  // below the start folder
    } cases[] = {
        {"below a file", "plik/dane"},  // a path through a regular file
        {"is a file", "plik"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        start_env env;
        env.start.write("plik", "nie folder");
        env.orb_cen(env.start.str() + "/" + x.folder);
        auto rep = env.run();
        EXPECT_EQ(rep.outcome, startup_outcome::folder_failed);
        EXPECT_EQ(env.asked, 0);
        ASSERT_EQ(env.note.messages().size(), 1u);
        EXPECT_EQ(env.note.messages()[0].title, "Nic z tego...");
        EXPECT_NE(env.note.messages()[0].text.find(env.start.str() + "/" + x.folder),
                  std::string::npos)
            << env.note.messages()[0].text;
        EXPECT_EQ(test::temp_dir::read(env.start.path() / "plik"), "nie folder");
    }
}

TEST(startup, a_damaged_orb_cen_mem_is_reported_and_the_form_asked) {
    start_env env;
    env.start.write("ORB_CEN.MEM", "\x01\x02 nie json");
    env.answer = env.start.str() + "/inne";
    auto rep = env.run();
    ASSERT_EQ(rep.outcome, startup_outcome::ready);
    EXPECT_EQ(env.asked, 1);
    EXPECT_EQ(env.ctx.sys_dir, env.start.str() + "/inne/");
    auto texts = env.note.message_texts();
    ASSERT_EQ(texts.size(), 3u);  // the damaged file, no profile, the verification message
    EXPECT_NE(texts[0].find("ORB_CEN.MEM"), std::string::npos) << texts[0];
}

TEST(startup, a_relative_folder_is_taken_from_the_start_folder) {
    start_env env;
    env.orb_cen("  dane/cen  ");
    auto rep = env.run();
    ASSERT_EQ(rep.outcome, startup_outcome::ready);
    EXPECT_EQ(env.ctx.sys_dir, env.start.str() + "/dane/cen/");
    EXPECT_TRUE(fs::is_directory(env.start.path() / "dane/cen/import"));
}

TEST(startup, an_existing_folder_gives_its_settings_profile_and_geometry) {
    start_env env;
    fs::path data = env.start.path() / "d";
    env.orb_cen(data.string());
    fs::create_directories(data);
    settings_store scr;
    scr.set("scr_t", setting_value::of_number(40));
    scr.set("scr_l", setting_value::of_number(300));
    scr.set("scr_h", setting_value::of_number(200));
    scr.set("scr_w", setting_value::of_number(640));
    ASSERT_TRUE(scr.save((data / "SCR.MEM").string(), "scr_").ok());
    settings_store cen;
    cen.set("cen_naz2", setting_value::of_text("Hurtownia  "));
    ASSERT_TRUE(cen.save((data / "CEN_ZEW.MEM").string(), "cen_").ok());
    auto p = profile_from_source(
        R"({"customer_number": 123, "supplier_lines": ["a", "b", "c"],
            "customer_lines": ["Auto-Części", "", "ul. Długa 5", "Gdańsk"],
            "ftp": {"host": "h", "port": 21, "folder": "/k/", "user": "u", "password": "p"},
            "operators": [], "command_password": ""})");
    ASSERT_TRUE(p.ok()) << p.message();
    ASSERT_TRUE(save_profile(data.string(), *p).ok());
    env.clock.set(date_time{2010, 12, 31, 10, 0, 0});

    auto rep = env.run();
    ASSERT_EQ(rep.outcome, startup_outcome::ready);
    EXPECT_TRUE(env.ctx.profile_loaded);
    EXPECT_EQ(env.ctx.profile.glob_user_nr, 123);
    EXPECT_EQ(rep.title,
              "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Auto-Części ul. Długa 5 Gdańsk");
    EXPECT_EQ(rep.geometry, (window_geometry{100, 300, 50, 640}));
    EXPECT_EQ(env.ctx.glob_vat_a, 22);
    // Restored additively: the edited list name with its blanks, the rest defaults.
    EXPECT_EQ(env.ctx.settings.text("cen_naz2"), "Hurtownia  ");
    EXPECT_EQ(env.ctx.settings.text("cen_naz1"), "Cennik - 1");
    EXPECT_EQ(env.note.messages().size(), 1u);  // only the verification message
}

TEST(startup, a_damaged_profile_is_reported_and_the_run_goes_on) {
    start_env env;
    fs::path data = env.start.path() / "d";
    env.orb_cen(data.string());
    env.start.write("d/profile.json", "{ nie json");
    auto rep = env.run();
    ASSERT_EQ(rep.outcome, startup_outcome::ready);
    EXPECT_FALSE(env.ctx.profile_loaded);
    auto texts = env.note.message_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("profile.json"), std::string::npos) << texts[0];
    EXPECT_EQ(test::temp_dir::read(data / "profile.json"), "{ nie json");
    EXPECT_EQ(rep.title, "CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) ");
}

}  // namespace
}  // namespace orb::shell
