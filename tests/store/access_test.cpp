// open_dbc, open_dbf and app_bl on a real container in a temporary data
// folder, with the recording notifier and an error sink that notes what the
// run-wide opening variables were when each error arrived. Every case runs
// on both engines: the folder's own CEN.db, or a PostgreSQL server the
// folder names in its CEN.server.
#include "store/access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/dbf.h"
#include "store/engine_fixture.h"
#include "support/pg_server.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::store {
namespace {

namespace fs = std::filesystem;

const table_def towary{"TOWARY",
                       {{"KOD", 'C', 10, 0}, {"ILOSC", 'N', 8, 2}, {"DATA", 'D', 8, 0}},
                       {{"towary", "towary1", "upper(kod)"}}};
const table_def klienci{"KLIENCI", {{"NAZWA", 'C', 20, 0}}, {}};

// Notes every report with glob_err and err_info as they were at that moment.
struct noting_sink : error_sink {
    explicit noting_sink(store_context& c) : ctx(c) {}
    error_action report(const error_info& e) override {
        seen.push_back({e, ctx.glob_err, ctx.err_info});
        return error_action::resume;
    }
    struct entry {
        error_info e;
        bool glob_err;
        std::string err_info;
    };
    store_context& ctx;
    std::vector<entry> seen;
};

void make_container(const std::string& dir) {
    null_error_sink quiet;
    auto db = database::open_container(dir, "CEN", access::exclusive, true, quiet);
    ASSERT_TRUE(db) << quiet.last.message;
    for (const auto* def : {&towary, &klienci}) {
        ASSERT_TRUE(db->create_table(*def)) << quiet.last.message;
        for (const auto& t : def->tags) ASSERT_TRUE(db->create_tag(def->name, t));
    }
}

class access_test : public ::testing::TestWithParam<test::engine_kind> {
  protected:
    void SetUp() override {
        if (GetParam() == test::engine_kind::postgresql) {
            std::string why;
            const std::string server = test::fresh_pg_schema(&why);
            if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
            dir.write("CEN.server", server + "\n");
        }
        make_container(dir_name());
        ctx.sys_dir = dir_name();
        ctx.note = &note;
        ctx.errors = &sink;
    }
    std::string dir_name() const { return dir.str() + "/"; }
    // A second copy of the program on the same data folder.
    void set_up(store_context& c, noting_sink& s) {
        c.sys_dir = dir_name();
        c.note = &note;
        c.errors = &s;
    }

    test::temp_dir dir;
    test::recording_notifier note;
    store_context ctx;
    noting_sink sink{ctx};
};

TEST_P(access_test, open_dbc_opens_the_table_current_and_resets_the_alias_count) {
    ctx.glob_elp = 7;
    ASSERT_TRUE(open_dbc(ctx, "CEN", "towary", "S", "tw"));
    ASSERT_NE(ctx.areas.current(), nullptr);
    EXPECT_EQ(ctx.areas.current()->name(), "TOWARY");
    EXPECT_EQ(ctx.areas.alias_of(ctx.areas.current_area()), "TW");
    EXPECT_EQ(ctx.areas.current()->mode(), access::shared);
    EXPECT_EQ(ctx.glob_elp, 0);
    EXPECT_EQ(ctx.err_info, "tw");
    EXPECT_TRUE(ctx.glob_err);
    EXPECT_TRUE(note.messages().empty());
    EXPECT_TRUE(sink.seen.empty());
}

TEST_P(access_test, open_dbc_of_a_missing_table_gives_its_notice_and_false_at_once) {
    ctx.glob_elp = 3;
    EXPECT_FALSE(open_dbc(ctx, "CEN", "BRAK_TAB", "S", "BT"));
    const auto m = note.messages();
    ASSERT_EQ(m.size(), 1u);  // one notice: no further attempts
    EXPECT_EQ(m[0].title, "Błąd wywołania...");
    EXPECT_EQ(m[0].text, "Brak pliku: BRAK_TAB");
    EXPECT_EQ(m[0].timeout_ms, 100);
    EXPECT_TRUE(sink.seen.empty());
    EXPECT_FALSE(ctx.areas.used("BT"));
    EXPECT_EQ(ctx.glob_elp, 3);
    EXPECT_TRUE(ctx.glob_err);
}

TEST_P(access_test, open_dbc_without_a_container_is_false_without_a_message) {
    store_context other;
    noting_sink s(other);
    test::temp_dir empty;
    other.sys_dir = empty.str() + "/";
    other.note = &note;
    other.errors = &s;
    EXPECT_FALSE(open_dbc(other, "CEN", "TOWARY", "S", "TW"));
    EXPECT_TRUE(note.calls.empty());
    EXPECT_TRUE(s.seen.empty());
    EXPECT_FALSE(fs::exists(empty.path() / "CEN.db"));  // not created by a look
}

TEST_P(access_test, noselect_with_the_alias_in_use_closes_and_reopens_under_it) {
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "A"));
    ctx.glob_open = "NOSELECT";
    ASSERT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "B"));
    const int b_area = *ctx.areas.area_of("B");
    EXPECT_NE(b_area, *ctx.areas.area_of("A"));
    EXPECT_EQ(ctx.areas.current_area(), b_area);

    // The alias B now gets TOWARY: its old table is closed first.
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "b"));
    ASSERT_NE(ctx.areas.at("B"), nullptr);
    EXPECT_EQ(ctx.areas.at("B")->name(), "TOWARY");
    EXPECT_EQ(ctx.areas.current(), ctx.areas.at("B"));
    EXPECT_EQ(ctx.areas.at("A")->name(), "TOWARY");  // the other alias stays open
    EXPECT_TRUE(sink.seen.empty());
}

TEST_P(access_test, select_closes_whatever_table_was_current) {
    ctx.glob_open = "NOSELECT";
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "A"));
    ASSERT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "B"));
    ctx.areas.select("A");
    const int a_area = ctx.areas.current_area();
    ctx.glob_open = "SELECT";
    ASSERT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "C"));
    EXPECT_FALSE(ctx.areas.used("A"));
    EXPECT_EQ(ctx.areas.current_area(), a_area);
    EXPECT_EQ(ctx.areas.alias_of(a_area), "C");
    EXPECT_TRUE(ctx.areas.used("B"));
}

TEST_P(access_test, select_under_an_alias_another_area_holds_is_an_alias_error) {
    ctx.glob_open = "NOSELECT";
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "A"));
    ASSERT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "B"));
    ctx.areas.select("A");
    ctx.glob_open = "SELECT";
    // B holds KLIENCI elsewhere: TOWARY cannot come under that alias.
    EXPECT_FALSE(open_dbc(ctx, "CEN", "TOWARY", "S", "B"));
    ASSERT_EQ(sink.seen.size(), 3u);  // each of the three attempts
    for (const auto& s : sink.seen) {
        EXPECT_EQ(s.e.number, err::alias_in_use);
        EXPECT_FALSE(s.glob_err);
        EXPECT_EQ(s.err_info, "B");
    }
    EXPECT_EQ(ctx.areas.at("B")->name(), "KLIENCI");
    EXPECT_TRUE(ctx.glob_err);
}

TEST_P(access_test, a_table_held_exclusively_elsewhere_is_tried_three_times_then_false) {
    store_context holder;
    noting_sink holder_sink(holder);
    set_up(holder, holder_sink);
    ASSERT_TRUE(open_dbc(holder, "CEN", "TOWARY", "E", "TW"));
    EXPECT_EQ(holder.areas.current()->mode(), access::exclusive);

    // In mode SELECT the current table is closed even though the opening fails.
    ASSERT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "KL"));
    ctx.glob_elp = 4;
    EXPECT_FALSE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    EXPECT_FALSE(ctx.areas.used("KL"));
    ASSERT_EQ(sink.seen.size(), 3u);
    for (const auto& s : sink.seen) {
        EXPECT_EQ(s.e.number, err::file_locked) << s.e.message;
        EXPECT_FALSE(s.glob_err);  // false only while opening
        EXPECT_EQ(s.err_info, "TW");
    }
    EXPECT_TRUE(ctx.glob_err);
    EXPECT_EQ(ctx.glob_elp, 4);
    EXPECT_FALSE(ctx.areas.used("TW"));
    // The other table of the container is still free to open.
    EXPECT_TRUE(open_dbc(ctx, "CEN", "KLIENCI", "S", "KL"));

    // Once the holder lets go, the table opens.
    holder.areas.close_all();
    EXPECT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
}

TEST_P(access_test, no_further_attempt_once_the_handler_ends_the_run) {
    struct ending_sink : error_sink {
        error_action report(const error_info&) override {
            ++count;
            return error_action::end;
        }
        int count = 0;
    } ending;
    store_context holder;
    noting_sink holder_sink(holder);
    set_up(holder, holder_sink);
    ASSERT_TRUE(open_dbc(holder, "CEN", "TOWARY", "E", "TW"));
    ctx.errors = &ending;
    EXPECT_FALSE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    EXPECT_EQ(ending.count, 1);
    EXPECT_TRUE(ctx.glob_err);
    // Later reports of the container reach the handler itself again.
    EXPECT_EQ(&ctx.areas.container()->errors(), &ending);
}

TEST_P(access_test, app_bl_appends_a_blank_record_and_makes_it_current) {
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    table* t = ctx.areas.current();
    ASSERT_TRUE(t->append({{"KOD", std::string("X1")}, {"ILOSC", 2.5}}));
    app_bl(ctx);
    EXPECT_EQ(t->reccount(), 2);
    EXPECT_EQ(t->recno(), 2);
    EXPECT_EQ(t->text("KOD"), std::string(10, ' '));
    EXPECT_EQ(t->number("ILOSC"), 0.0);
    EXPECT_TRUE(t->date("DATA").empty());
    EXPECT_TRUE(sink.seen.empty());
}

TEST_P(access_test, app_bl_by_two_copies_appends_a_record_for_each) {
    store_context second;
    noting_sink second_sink(second);
    set_up(second, second_sink);
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    ASSERT_TRUE(open_dbc(second, "CEN", "TOWARY", "S", "TW"));
    app_bl(ctx);
    ASSERT_TRUE(ctx.areas.current()->replace("KOD", std::string("FIRST")));
    app_bl(second);
    ASSERT_TRUE(second.areas.current()->replace("KOD", std::string("SECOND")));
    const int64_t r1 = ctx.areas.current()->recno(), r2 = second.areas.current()->recno();
    EXPECT_NE(r1, r2);
    EXPECT_GT(r1, 0);
    EXPECT_GT(r2, 0);
    table* t = ctx.areas.current();
    EXPECT_EQ(t->reccount(), 2);
    ASSERT_TRUE(t->go(r2));
    EXPECT_EQ(t->text("KOD"), "SECOND    ");
    ASSERT_TRUE(t->go(r1));
    EXPECT_EQ(t->text("KOD"), "FIRST     ");
    EXPECT_TRUE(sink.seen.empty());
    EXPECT_TRUE(second_sink.seen.empty());
}

TEST_P(access_test, app_bl_without_a_current_table_reports_and_changes_nothing) {
    ctx.areas.select(5);
    app_bl(ctx);
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(ctx.areas.current(), nullptr);
}

// --- free tables ---------------------------------------------------------

class access_dbf_test : public access_test {
  protected:
    void SetUp() override {
        access_test::SetUp();
        if (IsSkipped()) return;
        for (const char* f : {"people.dbf", "memotest.dbf", "memotest.FPT"})
            fs::copy_file(test::fixture(std::string("store/") + f), dir.path() / f);
    }
};

TEST_P(access_dbf_test, noselect_leaves_the_current_table_current) {
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    const int tw_area = ctx.areas.current_area();
    ctx.glob_open = "NOSELECT";
    ASSERT_TRUE(open_dbf(ctx, dir_name() + "people", "S", "ludzie"));
    EXPECT_EQ(ctx.areas.current_area(), tw_area);
    EXPECT_EQ(ctx.areas.current()->name(), "TOWARY");
    EXPECT_NE(*ctx.areas.area_of("LUDZIE"), tw_area);
    EXPECT_TRUE(ctx.glob_err);
    EXPECT_TRUE(sink.seen.empty());
    EXPECT_TRUE(note.calls.empty());
}

TEST_P(access_dbf_test, the_free_table_reads_through_the_table_api) {
    ASSERT_TRUE(open_dbf(ctx, "people", "S", "LUDZIE"));  // relative to the data folder
    table* t = ctx.areas.at("LUDZIE");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ctx.areas.current(), t);
    ASSERT_EQ(t->def().fields.size(), 2u);
    EXPECT_EQ(t->def().fields[0].name, "NAME");
    EXPECT_EQ(t->def().fields[0].type, 'C');
    EXPECT_EQ(t->def().fields[0].width, 16);
    EXPECT_EQ(t->def().fields[1].type, 'D');
    EXPECT_EQ(t->reccount(), 3);  // the deleted record is there, marked
    std::vector<std::string> names;
    for (t->go_top(); !t->eof(); t->skip(1)) names.push_back(t->text("NAME"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Alice           ");
    EXPECT_EQ(names[1], "Bob             ");
    t->set_show_deleted(true);
    ASSERT_TRUE(t->go(3));
    EXPECT_TRUE(t->deleted());
    EXPECT_EQ(t->date("BIRTHDATE"), (date_time{1979, 12, 22}));
}

TEST_P(access_dbf_test, memo_fields_become_texts_as_wide_as_their_longest) {
    ASSERT_TRUE(open_dbf(ctx, "memotest", "E", "MEMO"));
    table* t = ctx.areas.at("MEMO");
    ASSERT_NE(t, nullptr);
    const field_def* memo = nullptr;
    for (const auto& f : t->def().fields)
        if (f.type == 'C' && f.name != "NAME") memo = &f;
    ASSERT_NE(memo, nullptr);
    t->go_top();
    ASSERT_FALSE(t->eof());
    const std::string first = t->text(memo->name);
    EXPECT_EQ(static_cast<int>(first.size()), memo->width);
    EXPECT_NE(first.find_first_not_of(' '), std::string::npos);
}

TEST_P(access_dbf_test, writes_to_the_free_table_do_not_reach_the_file) {
    const auto before = test::temp_dir::read(dir.path() / "people.dbf");
    ASSERT_TRUE(open_dbf(ctx, "people", "E", "LUDZIE"));
    table* t = ctx.areas.at("LUDZIE");
    t->go_top();
    ASSERT_TRUE(t->replace("NAME", std::string("Zmieniona")));
    app_bl(ctx);
    EXPECT_EQ(t->reccount(), 4);
    ctx.areas.close("LUDZIE");
    EXPECT_EQ(test::temp_dir::read(dir.path() / "people.dbf"), before);
    // Opened again, it shows the file's content, not the earlier changes.
    ASSERT_TRUE(open_dbf(ctx, "people", "S", "LUDZIE"));
    EXPECT_EQ(ctx.areas.at("LUDZIE")->reccount(), 3);
    ctx.areas.at("LUDZIE")->go_top();
    EXPECT_EQ(ctx.areas.at("LUDZIE")->text("NAME"), "Alice           ");
}

TEST_P(access_dbf_test, select_mode_replaces_the_current_table) {
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    const int area = ctx.areas.current_area();
    ASSERT_TRUE(open_dbf(ctx, "people", "S", "LUDZIE"));
    EXPECT_FALSE(ctx.areas.used("TW"));
    EXPECT_EQ(*ctx.areas.area_of("LUDZIE"), area);
}

TEST_P(access_dbf_test, an_alias_in_use_is_closed_first_and_reopened) {
    ctx.glob_open = "NOSELECT";
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "X"));
    ASSERT_TRUE(open_dbf(ctx, "people", "S", "X"));
    EXPECT_EQ(ctx.areas.at("X")->def().fields[0].name, "NAME");
    EXPECT_TRUE(sink.seen.empty());
}

struct bad_file {
    const char* name;  // written into the data folder ("" = none)
    std::string bytes;
    int error;
};

TEST_P(access_dbf_test, a_missing_or_damaged_file_goes_to_the_handler_and_gives_false) {
    std::string truncated = test::temp_dir::read(dir.path() / "people.dbf").substr(0, 40);
    const bad_file cases[] = {
        {"", "", err::file_not_found},
        {"zly.dbf", "this is no table at all, just text of some length........",
         err::table_damaged},
        {"zly.dbf", truncated, err::table_damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        fs::remove(dir.path() / "zly.dbf");
        if (*c.name) dir.write(c.name, c.bytes);
        sink.seen.clear();
        note.calls.clear();
        ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
        ctx.glob_open = "NOSELECT";
        EXPECT_FALSE(open_dbf(ctx, "zly", "S", "ZLY"));
        ctx.glob_open = "SELECT";
        ASSERT_EQ(sink.seen.size(), 1u);
        EXPECT_EQ(sink.seen[0].e.number, c.error);
        EXPECT_FALSE(sink.seen[0].glob_err);
        // The file is named between apostrophes, where the repair looks.
        const std::string& msg = sink.seen[0].e.message;
        EXPECT_TRUE(msg.find("'zly.dbf'") != std::string::npos ||
                    msg.find("'zly.DBF'") != std::string::npos)
            << msg;
        EXPECT_TRUE(note.calls.empty());  // no message of its own
        EXPECT_FALSE(ctx.areas.used("ZLY"));
        EXPECT_EQ(ctx.areas.current()->name(), "TOWARY");
        EXPECT_TRUE(ctx.glob_err);
    }
}

TEST_P(access_dbf_test, a_work_table_of_the_same_name_is_never_replaced) {
    database& temp = ctx.areas.temp(sink);
    ASSERT_TRUE(temp.create_table({"ZM", {{"KOD", 'C', 10, 0}}, {}}));
    {
        auto zm = temp.open("ZM", access::shared);
        ASSERT_TRUE(zm->append({{"KOD", std::string("ZAMOWIONE")}}));
    }
    EXPECT_FALSE(open_dbf(ctx, "people", "S", "ZM"));
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].e.number, err::file_in_use);
    auto zm = temp.open("ZM", access::shared);
    ASSERT_TRUE(zm);
    zm->go_top();
    EXPECT_EQ(zm->text("KOD"), "ZAMOWIONE ");
    // A copy open_dbf made itself is replaced by the next one.
    ASSERT_TRUE(open_dbf(ctx, "people", "S", "LUDZIE"));
    ASSERT_TRUE(open_dbf(ctx, "memotest", "S", "LUDZIE"));
    EXPECT_EQ(ctx.areas.at("LUDZIE")->def().fields.size(), 3u);
}

TEST_P(access_dbf_test, select_mode_failure_leaves_the_current_area_empty) {
    ASSERT_TRUE(open_dbc(ctx, "CEN", "TOWARY", "S", "TW"));
    EXPECT_FALSE(open_dbf(ctx, "brak", "S", "BRAK"));
    EXPECT_EQ(ctx.areas.current(), nullptr);
    EXPECT_FALSE(ctx.areas.used("TW"));
}

INSTANTIATE_ENGINES(access_test);
INSTANTIATE_ENGINES(access_dbf_test);

}  // namespace
}  // namespace orb::store
