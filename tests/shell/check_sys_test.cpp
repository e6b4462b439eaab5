// CHECK_SYS, the whole structure verification of a data folder: a new
// container, an old folder of dBase files, a second run, a busy container,
// files that cannot be taken in, the repeat of index passes and VERSION.MEM.
#include "shell/check_sys.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/dbf.h"
#include "shell/settings_store.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/store_snapshot.h"

namespace orb::shell {
namespace {

namespace fs = std::filesystem;
using store::access;
using store::database;

struct check_env {
    test::temp_dir dir;
    test::recording_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 1, 12, 0, 0}};
    context ctx;

    check_env() {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
    }
    std::string cen() const { return database::container_path(ctx.sys_dir, "CEN"); }
    std::unique_ptr<database> open(access mode = access::shared) {
        return database::open_container(ctx.sys_dir, "CEN", mode, false, errors);
    }
    std::string version_file() const { return (dir.path() / "VERSION.MEM").string(); }
};

std::string snapshot_of(check_env& env) {
    auto db = env.open();
    return db ? test::snapshot(*db) : "no container";
}

TEST(check_sys, empty_folder_gets_the_whole_container) {
    check_env env;
    ASSERT_TRUE(CHECK_SYS(env.ctx));
    EXPECT_TRUE(env.note.messages().empty()) << env.note.message_texts().front();
    EXPECT_EQ(env.ctx.areas.container(), nullptr) << "nothing left open";
    EXPECT_EQ(env.ctx.glob_open, "NOSELECT") << "mode restored";

    auto db = env.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->table_names().size(), 30u);  // the 28, CENY_MZ and IMP_SAAB
    for (const auto& name : store::def_bazy()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(db->has_table(name));
        EXPECT_TRUE(db->is_member(name));
        EXPECT_EQ(db->stored_structure(name)->total_width(),
                  store::find_table(name)->total_width());
        const auto want = store::find_table(name);
        for (const auto& t : want->tags) EXPECT_TRUE(db->has_tag(name, t.name));
    }
    EXPECT_EQ(db->stored_structure("TAB_KUR")->total_width(), 121);
    EXPECT_EQ(db->stored_structure("BAZA_SPS")->total_width(), 800);

    settings_store s;
    ASSERT_TRUE(s.restore(env.version_file()));
    EXPECT_EQ(s.text("ver_nr"), "v.1.14");
    EXPECT_EQ(s.text("ver_dat"), "2012.06.28");
}

TEST(check_sys, second_run_changes_nothing) {
    check_env env;
    ASSERT_TRUE(CHECK_SYS(env.ctx));
    {
        auto db = env.open();
        auto t = db->open("TAB_KUR", access::shared);
        ASSERT_TRUE(t->append({{"WALUTA", std::string("EUR")},
                               {"DATA", date_time{2012, 6, 28}},
                               {"KURS_SR", 4.2345}}));
        ASSERT_TRUE(t->append({{"WALUTA", std::string("USD")}, {"DATA", date_time{2012, 6, 27}}}));
        ASSERT_TRUE(t->remove());
        auto z = db->open("ZAMIEN", access::shared);
        ASSERT_TRUE(
            z->append({{"KOD_PROD", std::string("A1")}, {"KOD_PROD_Z", std::string("B2")}}));
    }
    const std::string before = snapshot_of(env);
    ASSERT_TRUE(CHECK_SYS(env.ctx));
    EXPECT_EQ(snapshot_of(env), before);
}

TEST(check_sys, old_dbase_folder_is_taken_in_and_left_untouched) {
    check_env env;
    using formats::dbf_field;
    using formats::dbf_record;
    const std::string zrodla = (env.dir.path() / "ZRODLA.DBF").string();
    ASSERT_TRUE(formats::write_dbf(zrodla, {{"KOD", 'N', 2, 0}, {"OPIS", 'C', 60, 0}},
                                   {{false, {1.0, std::string("Targi")}},
                                    {true, {2.0, std::string("Usunięte źródło")}},
                                    {false, {3.0, std::string("Polecenie klienta")}}}));
    const std::string arch = (env.dir.path() / "ZAM_ARCH.DBF").string();
    ASSERT_TRUE(formats::write_dbf(
        arch,
        {{"DATA", 'D', 8, 0},
         {"NUM_EWID", 'N', 6, 0},
         {"TIME_REJ", 'T', 8, 0},
         {"WARTOSC", 'N', 12, 2},
         {"DOSTAWCA", 'N', 6, 0},
         {"FORMAT", 'C', 1, 0},
         {"TIME_WYS", 'T', 8, 0},
         {"RODZ_WYS", 'C', 1, 0},
         {"PRIOR", 'C', 1, 0}},
        {{true,
          {date_time{2012, 6, 1}, 5.0, date_time{2012, 6, 1, 8, 0, 0}, 10.0, 1.0, std::string("X"),
           formats::null_value{}, std::string(""), std::string("S")}},
         {false,
          {date_time{2012, 6, 28}, 6.0, date_time{2012, 6, 28, 9, 15, 30}, 1250.75, 1.0,
           std::string("X"), formats::null_value{}, std::string(""), std::string("S")}}}));
    const std::string zrodla_bytes = test::temp_dir::read(zrodla);
    const std::string arch_bytes = test::temp_dir::read(arch);

    ASSERT_TRUE(CHECK_SYS(env.ctx));
    auto db = env.open();
    ASSERT_TRUE(db);
    {
        auto t = db->open("ZRODLA", access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->reccount(), 2) << "the deleted record is not taken in";
        ASSERT_TRUE(t->set_order(1));
        ASSERT_TRUE(t->seek(" 3"));
        EXPECT_EQ(t->text("OPIS").substr(0, 17), "Polecenie klienta");
        EXPECT_FALSE(t->seek(" 2"));
    }
    {
        auto t = db->open("ZAM_ARCH", access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->reccount(), 1);
        ASSERT_TRUE(t->set_order(2));
        ASSERT_TRUE(t->seek("     62012.06.28 09:15:30"));
        EXPECT_DOUBLE_EQ(t->number("WARTOSC"), 1250.75);
    }
    EXPECT_EQ(db->stored_structure("CENY_XX")->total_width(), 271) << "missing tables created";
    EXPECT_EQ(test::temp_dir::read(zrodla), zrodla_bytes);
    EXPECT_EQ(test::temp_dir::read(arch), arch_bytes);
}

TEST(check_sys, busy_container_is_reported_and_left_alone) {
    check_env env;
    ASSERT_TRUE(CHECK_SYS(env.ctx));
    fs::remove(env.version_file());
    const std::string before = snapshot_of(env);
    env.note.calls.clear();
    {
        auto other = env.open(access::shared);  // another copy at work
        ASSERT_TRUE(other);
        EXPECT_FALSE(CHECK_SYS(env.ctx));
    }
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(env.note.messages()[0].text, check_sys_busy_text);
    EXPECT_EQ(env.errors.count, 0) << "the refusal is answered here, not by the handler";
    EXPECT_FALSE(fs::exists(env.version_file()));
    EXPECT_EQ(snapshot_of(env), before);
    EXPECT_EQ(env.ctx.glob_open, "NOSELECT");
}

TEST(check_sys, old_file_that_cannot_be_read_leaves_no_container) {
    check_env env;
    const auto good = env.dir.write("ZRODLA.DBF", "");
    ASSERT_TRUE(formats::write_dbf(good.string(), {{"KOD", 'N', 2, 0}, {"OPIS", 'C', 60, 0}},
                                   {{false, {1.0, std::string("Targi")}}}));
    const auto bad = env.dir.write("ZAMIEN.DBF", std::string("\x03\x7c\x01\x01", 4));
    const std::string good_bytes = test::temp_dir::read(good);

    EXPECT_FALSE(CHECK_SYS(env.ctx));
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_NE(env.note.messages()[0].text.find("ZAMIEN.DBF"), std::string::npos);
    EXPECT_FALSE(fs::exists(env.cen())) << "the next run starts afresh";
    EXPECT_FALSE(fs::exists(env.version_file()));
    EXPECT_EQ(test::temp_dir::read(good), good_bytes);
    EXPECT_EQ(test::temp_dir::read(bad), std::string("\x03\x7c\x01\x01", 4));

    fs::remove(bad);
    ASSERT_TRUE(CHECK_SYS(env.ctx));
    auto db = env.open();
    EXPECT_EQ(db->open("ZRODLA", access::shared)->reccount(), 1);
}

TEST(check_sys, table_that_cannot_be_converted_is_kept_and_reported) {
    check_env env;
    {
        auto db =
            database::open_container(env.ctx.sys_dir, "CEN", access::exclusive, true, env.errors);
        store::table_def old{"ZRODLA", {{"KOD", 'N', 4, 0}, {"OPIS", 'C', 60, 0}}, {}};
        ASSERT_TRUE(db->create_table(old));
        auto t = db->open("ZRODLA", access::exclusive);
        ASSERT_TRUE(t->append({{"KOD", 1234.0}, {"OPIS", std::string("za szeroki kod")}}));
    }
    EXPECT_FALSE(CHECK_SYS(env.ctx));
    ASSERT_FALSE(env.note.messages().empty());
    EXPECT_NE(env.note.messages()[0].text.find("ZRODLA"), std::string::npos);
    auto db = env.open();
    auto t = db->open("ZRODLA", access::shared);
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->number("KOD"), 1234.0) << "kept as it was";
    EXPECT_EQ(db->stored_structure("ZAMIEN")->total_width(), 40) << "the others are done";
    EXPECT_TRUE(db->has_tag("ZAMIEN", "zam2"));
}

// A notifier standing in for the error handler: flags a repeat during the
// create passes, as the handler does when a repeat error occurs there.
class repeat_flagger : public test::recording_notifier {
  public:
    repeat_flagger(context& ctx, int passes) : ctx_(ctx), passes_(passes) {}
    void wait(const std::string& text) override {
        recording_notifier::wait(text);
        if (text.rfind("zamien zam1  Testowanie systemu... S O R TO W A N I E", 0) == 0) {
            ++seen;
            if (seen <= passes_) ctx_.rep_this = true;
        }
    }
    int seen = 0;

  private:
    context& ctx_;
    int passes_;
};

TEST(check_sys, index_passes_repeat_while_flagged_at_most_five_times) {
    struct tcase {
        int flagged_passes;
        int expected_passes;
    };
    for (const tcase c : {tcase{1, 2}, tcase{9, 5}}) {
        SCOPED_TRACE(c.flagged_passes);
        check_env env;
        repeat_flagger note(env.ctx, c.flagged_passes);
        env.ctx.note = &note;
        CHECK_SYS(env.ctx);
        EXPECT_EQ(note.seen, c.expected_passes);
        auto db = env.open();
        EXPECT_TRUE(db->has_tag("ZAMIEN", "zam1"));
        EXPECT_TRUE(fs::exists(env.version_file()));
    }
}

}  // namespace
}  // namespace orb::shell
