// open_all with its seed currencies, main_cen (one screen at a time, the
// login once per run, version and table failures) and koniec_pracy.
#include "shell/main_cen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/check_sys.h"
#include "shell/koniec_pracy.h"
#include "shell/open_all.h"
#include "shell/settings_groups.h"
#include "store/database.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;

// Gives each test its own data folder and a context wired to recording fakes. The context holds
// pointers to note, errors and clock, so these are declared before it and are destroyed after it.
// With verified set, CHECK_SYS prepares the folder; without it no CEN container exists there,
// which the failure cases rely on.
struct run_env {
    test::temp_dir data;
    test::recording_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 1, 12, 0, 0}};
    context ctx;

    explicit run_env(bool verified = true) {
        ctx.sys_dir = data.str() + "/";
        ctx.cur_dir = data.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        if (verified) {
            // A fatal ASSERT cannot be used in a constructor, so a failed check is recorded here
            // and the test runs on.
            EXPECT_TRUE(CHECK_SYS(ctx));
            // Drops whatever CHECK_SYS reported, so the message counts in the tests cover just the
            // call under test.
            note.calls.clear();
        }
    }
    // The records of TAB_KUR as "code rate", in record order.
    std::vector<std::string> rates() {
        // Opens the container separately instead of going through ctx.areas, so the stored records
        // can be read even after close_all.
        auto db = store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, false,
                                                  errors);
        std::vector<std::string> out;
        auto t = db->open("TAB_KUR", store::access::shared);
        // The int casts cut the fraction off: a KURS_SR of 4.5 is listed as 4, and a rate that was
        // not set as 0.
        for (t->go_top(); !t->eof(); t->skip())
            out.push_back(t->text("WALUTA") + " " + std::to_string(int(t->number("KURS_SR"))) +
                          " " + std::to_string(int(t->number("KURS_KP"))));
        return out;
    }
};

TEST(open_all, opens_every_table_and_seeds_four_currencies_once) {
    run_env env;
    ASSERT_TRUE(open_all(env.ctx));
    for (const char* alias :
         {"TAB_KUR", "ZMA", "ZMP", "ZMW", "ZMM", "SRC", "BSP", "BSR", "PJK", "MD", "WR", "WP"})
        EXPECT_TRUE(env.ctx.areas.used(alias)) << alias;
    EXPECT_EQ(env.ctx.glob_file, "cennik");
    EXPECT_TRUE(env.note.messages().empty());
    const std::vector<std::string> seeded = {"PLN 1 1", "ZLP 1 1", "EUR 4 4", "USD 3 3"};
    EXPECT_EQ(env.rates(), seeded);

    // Again with everything open, and again after closing: nothing added.
    ASSERT_TRUE(open_all(env.ctx));
    // Closing the areas makes the next open_all go back to the stored tables, so the seeds have to
    // be recognised from the records and not from areas that are still open.
    env.ctx.areas.close_all();
    ASSERT_TRUE(open_all(env.ctx));
    EXPECT_EQ(env.rates(), seeded);
}

TEST(open_all, a_currency_with_any_record_gets_no_seed) {
    run_env env;
    {
        // The block ends before open_all runs, so this container and table are already released by
        // then.
        auto db = store::database::open_container(env.ctx.sys_dir, "CEN", store::access::shared,
                                                  false, env.errors);
        auto t = db->open("TAB_KUR", store::access::shared);
        ASSERT_TRUE(t->append(
            {{"WALUTA", std::string("EUR")}, {"DATA", date_time{2012, 6, 1}}, {"KURS_SR", 4.5}}));
        ASSERT_TRUE(t->append({{"WALUTA", std::string("ZLP")}}));  // undated, no rate
    }
    ASSERT_TRUE(open_all(env.ctx));
    // The existing records keep their places and the two missing currencies are added after them.
    // EUR 4.5 without KURS_KP reads as "EUR 4 0". ZLP counts as present although it has neither
    // date nor rate.
    EXPECT_EQ(env.rates(), (std::vector<std::string>{"EUR 4 0", "ZLP 0 0", "PLN 1 1", "USD 3 3"}));
}

TEST(open_all, without_a_container_fails_silently) {
    run_env env(false);
    EXPECT_FALSE(open_all(env.ctx));
    EXPECT_TRUE(env.note.calls.empty());
    EXPECT_FALSE(env.ctx.areas.used("TAB_KUR"));
    // The failed open must not leave a newly created container behind.
    EXPECT_FALSE(fs::exists(store::database::container_path(env.ctx.sys_dir, "CEN")));
}

// A fake work screen: open until closed, counting focus requests.
struct fake_screens {
    // The openers keep a pointer to this object, so it must stay where it was built. One open flag
    // serves all three letters, which is enough because one screen at a time is allowed.
    work_screens reg;
    std::string opened;  // letters in opening order
    bool open = false;
    int focused = 0;
    fake_screens() {
        for (char c : std::string("CPS")) {
            reg.set_opener(c, [this, c](context&) -> std::optional<open_screen> {
                opened += c;
                open = true;
                return open_screen{[this] { return open; }, [this] { ++focused; }};
            });
        }
    }
};

struct login_env : run_env {
    fake_screens screens;
    int logins = 0;
    bool login_ok = true;
    int quits = 0;
    main_cen_hooks hooks;
    login_env() {
        ctx.profile_loaded = true;
        hooks.ask_pas = [this](context& c) {
            ++logins;
            if (login_ok) c.glob_log = "AB";
            return login_ok;
        };
        hooks.quit = [this] { ++quits; };
    }
    main_cen_outcome choose(std::string_view tpc) { return main_cen(ctx, screens.reg, tpc, hooks); }
};

TEST(main_cen, login_once_then_screens_open_directly) {
    login_env env;
    EXPECT_EQ(env.choose("C"), main_cen_outcome::opened);
    EXPECT_EQ(env.logins, 1);
    // Without this the next choice would give focused_open, as in the test below.
    env.screens.open = false;  // the user closes it
    EXPECT_EQ(env.choose("P"), main_cen_outcome::opened);
    env.screens.open = false;
    EXPECT_EQ(env.choose("S"), main_cen_outcome::opened);
    EXPECT_EQ(env.logins, 1);
    EXPECT_EQ(env.screens.opened, "CPS");
    EXPECT_TRUE(env.note.messages().empty());
}

TEST(main_cen, a_second_choice_only_focuses_the_open_screen) {
    login_env env;
    ASSERT_EQ(env.choose("C"), main_cen_outcome::opened);
    // The letter of the open screen itself is among the choices: it too brings focus and no second
    // opening.
    for (const char* tpc : {"S", "C", "P"}) {
        EXPECT_EQ(env.choose(tpc), main_cen_outcome::focused_open) << tpc;
    }
    EXPECT_EQ(env.screens.focused, 3);
    EXPECT_EQ(env.screens.opened, "C");
}

TEST(main_cen, a_failed_login_says_so_and_ends_the_program) {
    login_env env;
    env.login_ok = false;
    EXPECT_EQ(env.choose("C"), main_cen_outcome::login_failed);
    EXPECT_EQ(env.quits, 1);
    EXPECT_EQ(env.screens.opened, "");
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(env.note.messages()[0].text, "Błędne logowanie...");
    EXPECT_EQ(env.note.messages()[0].timeout_ms, 4000);
}

TEST(main_cen, without_a_profile_no_login_is_offered_and_the_message_says_how_to_issue_one) {
    login_env env;
    env.ctx.profile_loaded = false;
    EXPECT_EQ(env.choose("C"), main_cen_outcome::no_profile);
    EXPECT_EQ(env.logins, 0);
    EXPECT_EQ(env.quits, 0) << "the program goes on";
    EXPECT_EQ(env.screens.opened, "");
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Brak profilu klienta");
    const std::string text = env.note.messages()[0].text;
    EXPECT_NE(text.find("orb-tarif-cli --data " + env.ctx.sys_dir + " profile issue"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("setup"), std::string::npos) << text;
}

TEST(main_cen, a_login_form_that_ended_the_run_is_not_repeated) {
    login_env env;
    // This login form shows the message itself and marks the run as ending. The caller must then
    // add no second message, but still has to quit once.
    env.hooks.ask_pas = [&](context& c) {
        c.note->message("Nic z tego...", "Błędne logowanie...", msg_icon::stop, msg_buttons::ok,
                        4000);
        c.ending = true;
        return false;
    };
    EXPECT_EQ(env.choose("C"), main_cen_outcome::login_failed);
    EXPECT_EQ(env.quits, 1);
    EXPECT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.screens.opened, "");
}

// Missing tables and an older version are refused before the login, hence 0 logins. An unknown
// letter is refused after it, hence 1. In no case does the program quit.
TEST(main_cen, refusals_open_nothing_and_ask_no_login) {
    struct c {
        const char* name;
        std::string tpc;
        bool container;
        const char* version;  // VERSION.MEM's ver_nr; nullptr = as verified
        main_cen_outcome want;
        int logins;
    } cases[] = {
        {"no container", "C", false, nullptr, main_cen_outcome::tables_failed, 0},
        {"older data", "C", true, "v.1.13", main_cen_outcome::version_refused, 0},
        {"unknown letter", "X", true, nullptr, main_cen_outcome::nothing_opened, 1},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        login_env env;
        // The constructor has already run CHECK_SYS, so the container is taken away afterwards.
        if (!x.container) fs::remove(store::database::container_path(env.ctx.sys_dir, "CEN"));
        if (x.version) {
            settings_store s;
            s.set("ver_nr", setting_value::of_text(x.version));
            s.set("ver_dat", setting_value::of_text("2011.01.01"));
            ASSERT_TRUE(s.save(env.data.str() + "/VERSION.MEM", "ver_").ok());
        }
        EXPECT_EQ(env.choose(x.tpc), x.want);
        EXPECT_EQ(env.logins, x.logins);
        EXPECT_EQ(env.screens.opened, "");
        EXPECT_EQ(env.quits, 0);
    }
}

// The refused letter must neither call the opener of 'C' nor leave the registry marked as open, or
// the following choice of "C" could not open its screen.
TEST(main_cen, a_letter_whose_screen_is_not_built_opens_nothing) {
    login_env env;
    work_screens only_c;
    int opened = 0;
    only_c.set_opener('C', [&](context&) -> std::optional<open_screen> {
        ++opened;
        return open_screen{[] { return true; }, [] {}};
    });
    EXPECT_EQ(main_cen(env.ctx, only_c, "P", env.hooks), main_cen_outcome::nothing_opened);
    EXPECT_FALSE(only_c.is_open());
    EXPECT_EQ(main_cen(env.ctx, only_c, "C", env.hooks), main_cen_outcome::opened);
    EXPECT_EQ(opened, 1);
}

// The comparison is case-sensitive: "full" saves the geometry like "" does, but leaves the loop
// running.
TEST(koniec_pracy, full_ends_the_loop_and_both_save_the_geometry) {
    struct c {
        const char* tp_e;
        bool ends;
    } cases[] = {{"FULL", true}, {"", false}, {"full", false}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.tp_e);
        run_env env(false);
        bool test_end2 = false;
        int loops_ended = 0;
        koniec_pracy(env.ctx, x.tp_e, window_geometry{30, 5, 300, 1200}, test_end2,
                     [&] { ++loops_ended; });
        EXPECT_EQ(test_end2, x.ends);
        EXPECT_EQ(loops_ended, x.ends ? 1 : 0);

        // The next start restores it within the limits.
        settings_store s;
        set_group_defaults(s, *find_group("SCR.MEM"));
        ASSERT_TRUE(s.restore(env.data.str() + "/SCR.MEM").ok());
        EXPECT_EQ(s.number("scr_t"), 30);
        EXPECT_EQ(s.number("scr_w"), 1200);
        // The file keeps the values as given, 30 and 1200. The limits act when they are read back,
        // turning {30, 5, 300, 1200} into {100, 20, 50, 800}.
        EXPECT_EQ(strip_geometry(restored_geometry(s)), (window_geometry{100, 20, 50, 800}));
        EXPECT_TRUE(env.note.messages().empty());
    }
}

TEST(koniec_pracy, an_unwritable_scr_mem_is_reported_and_the_loop_still_ends) {
    run_env env(false);
    // A directory of that name makes the write fail whatever rights the test runs with.
    fs::create_directory(env.data.path() / "SCR.MEM");  // a folder where the file should be
    bool test_end2 = false;
    int loops_ended = 0;
    koniec_pracy(env.ctx, "FULL", window_geometry{100, 20, 50, 750}, test_end2,
                 [&] { ++loops_ended; });
    EXPECT_TRUE(test_end2);
    EXPECT_EQ(loops_ended, 1);
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Nic z tego...");
    // The failed save must not have replaced the folder with a file.
    EXPECT_TRUE(fs::is_directory(env.data.path() / "SCR.MEM"));
}

}  // namespace
}  // namespace orb::shell
