// The store-level steps of structure verification: creating tables from the
// catalogue, converting tables whose width differs, leaving equal-width
// tables alone, taking in old dBase files, and the index passes; on both
// engines (the data folder's CEN.db, or a PostgreSQL server its CEN.server
// names).
#include <gtest/gtest.h>

#include "formats/dbf.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"
#include "store/verify.h"
#include "support/pg_server.h"
#include "support/store_snapshot.h"

namespace orb::store {
namespace {

using test::contains;
using test::wait_texts;

struct verify_env {
    test::temp_dir dir;
    test::recording_notifier note;
    null_error_sink errors;
    store_context ctx;

    explicit verify_env(test::engine_kind kind) {
        if (kind == test::engine_kind::postgresql) {
            std::string why;
            const std::string server = test::fresh_pg_schema(&why);
            if (server.empty()) throw std::runtime_error("no PostgreSQL server: " + why);
            dir.write("CEN.server", server + "\n");
        }
        ctx.sys_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
    }
    database& open_new() {
        ctx.areas.set_container(
            database::open_container(ctx.sys_dir, "CEN", access::exclusive, true, errors));
        database* db = ctx.areas.container();
        if (!db) throw std::runtime_error("container not opened");
        return *db;
    }
    // A stored member table of the given structure with the given records;
    // the records named in deleted get the deletion mark.
    void make_table(const std::string& name, std::vector<field_def> fields,
                    const std::vector<record>& records, std::vector<int> deleted = {}) {
        database& db = *ctx.areas.container();
        table_def def;
        def.name = name;
        def.fields = std::move(fields);
        ASSERT_TRUE(db.create_table(def));
        ASSERT_TRUE(db.set_member(name, true));
        auto t = db.open(name, access::exclusive);
        ASSERT_TRUE(t);
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_TRUE(t->append(records[i]));
            for (int d : deleted) {
                if (d == static_cast<int>(i)) {
                    ASSERT_TRUE(t->remove());
                }
            }
        }
    }
    void verify_all() {
        verify_report r;
        test_dbf(ctx, r);
        ctx.areas.close_all_tables();
        inde_dbf(ctx, 'E', r);
        inde_dbf(ctx, 'C', r);
        ctx.areas.close_all_tables();
        EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    }
};

// Each case on each engine; skipped on the server when there is none.
struct verify_tables : ::testing::TestWithParam<test::engine_kind> {
    void SetUp() override {
        if (GetParam() != test::engine_kind::postgresql) return;
        std::string why;
        if (test::fresh_pg_schema(&why).empty()) GTEST_SKIP() << "PostgreSQL: " << why;
    }
};

std::vector<std::string> texts_of(database& db, const std::string& table, const std::string& field,
                                  int order = 0) {
    std::vector<std::string> out;
    auto t = db.open(table, access::shared);
    if (!t) return out;
    t->set_order(order);
    for (t->go_top(); !t->eof(); t->skip(1)) {
        std::string s = t->text(field);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

TEST_P(verify_tables, empty_container_gets_every_catalogue_table_and_tag) {
    verify_env env(GetParam());
    database& db = env.open_new();
    env.verify_all();

    EXPECT_EQ(db.table_names().size(), def_bazy().size()) << "no TMP_S or AKUKU left over";
    for (const auto& name : def_bazy()) {
        SCOPED_TRACE(name);
        auto want = find_table(name);
        auto got = db.stored_structure(name);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(db.is_member(name));
        EXPECT_EQ(got->total_width(), want->total_width());
        ASSERT_EQ(got->fields.size(), want->fields.size());
        for (size_t i = 0; i < want->fields.size(); ++i) {
            EXPECT_EQ(got->fields[i].name, want->fields[i].name);
            EXPECT_EQ(got->fields[i].type, want->fields[i].type);
            EXPECT_EQ(got->fields[i].width, want->fields[i].width);
            EXPECT_EQ(got->fields[i].decimals, want->fields[i].decimals);
        }
        ASSERT_EQ(got->tags.size(), want->tags.size());
        for (size_t i = 0; i < want->tags.size(); ++i) {
            EXPECT_EQ(got->tags[i].name, want->tags[i].name) << "order " << i + 1;
            EXPECT_TRUE(db.has_tag(name, want->tags[i].name));
        }
    }

    const auto waits = wait_texts(env.note);
    EXPECT_EQ(waits.front(), "Testowanie systemu... C Z E K A J...");
    EXPECT_TRUE(contains(waits, "  CENY_MB    Sprawdzanie struktury pliku"));
    EXPECT_TRUE(contains(waits, "  WYPOSAZ    Sprawdzanie struktury pliku"));
    EXPECT_TRUE(contains(waits, "tab_kur tab_kur2  Testowanie systemu... S O R TO W A N I E... (" +
                                    env.ctx.sys_dir + ")"));
    EXPECT_TRUE(
        contains(waits, "tab_kur tab_kur2  Testowanie systemu... C Z Y S Z C Z E N I E... (" +
                            env.ctx.sys_dir + ")"));
    EXPECT_TRUE(env.note.messages().empty());
}

TEST_P(verify_tables, exchange_rate_orders_follow_the_tag_list) {
    verify_env env(GetParam());
    database& db = env.open_new();
    env.verify_all();
    {
        auto t = db.open("TAB_KUR", access::shared);
        ASSERT_TRUE(t);
        const std::pair<const char*, date_time> rows[] = {{"USD", {2012, 6, 28}},
                                                          {"EUR", {2012, 6, 29}},
                                                          {"EUR", {2012, 6, 27}},
                                                          {"USD", {2012, 6, 27}}};
        for (const auto& [cur, day] : rows)
            ASSERT_TRUE(t->append({{"WALUTA", std::string(cur)}, {"DATA", day}}));
    }
    auto t = db.open("TAB_KUR", access::shared);
    auto walk = [&](int order) {
        std::vector<std::string> keys;
        EXPECT_TRUE(t->set_order(order));
        for (t->go_top(); !t->eof(); t->skip(1))
            keys.push_back(t->text("WALUTA") + " " + std::to_string(t->date("DATA").day));
        return keys;
    };
    EXPECT_EQ(walk(1), (std::vector<std::string>{"EUR 27", "EUR 29", "USD 27", "USD 28"}));
    EXPECT_EQ(walk(2), (std::vector<std::string>{"EUR 27", "USD 27", "USD 28", "EUR 29"}));
}

struct conversion_case {
    const char* what;
    const char* table;
    std::vector<field_def> old_fields;
    std::vector<record> records;
    std::vector<int> deleted;
    const char* field;                  // a field to look at afterwards
    std::vector<std::string> expected;  // its values (trimmed), record order
};

TEST_P(verify_tables, differing_width_is_converted_keeping_every_value) {
    const std::string long_text = "Źródło polecenia: targi motoryzacyjne, Łódź 2012";  // 48 chars
    const conversion_case cases[] = {
        {"text field narrower than the catalogue's",
         "ZRODLA",
         {{"KOD", 'N', 2, 0}, {"OPIS", 'C', 50, 0}},
         {{{"KOD", 1.0}, {"OPIS", long_text}},
          {{"KOD", 2.0}, {"OPIS", std::string("usunięty")}},
          {{"KOD", 3.0}, {"OPIS", std::string("Internet")}}},
         {1},
         "OPIS",
         {long_text, "Internet"}},
        {"number field narrower than the catalogue's",
         "ZRODLA",
         {{"KOD", 'N', 1, 0}, {"OPIS", 'C', 60, 0}},
         {{{"KOD", 7.0}, {"OPIS", std::string("A")}}},
         {},
         "KOD",
         {"7"}},
        {"a field the old table lacks stays blank, one the catalogue lacks goes",
         "ZAMIEN",
         {{"KOD_PROD", 'C', 20, 0}, {"STARE", 'C', 5, 0}},
         {{{"KOD_PROD", std::string("AB-1")}, {"STARE", std::string("x")}}},
         {},
         "KOD_PROD_Z",
         {""}},
        {"text longer than the new width is cut",
         "ZRODLA",
         {{"KOD", 'N', 2, 0}, {"OPIS", 'C', 70, 0}},
         {{{"KOD", 1.0}, {"OPIS", std::string(65, 'x')}}},
         {},
         "OPIS",
         {std::string(60, 'x')}},
        {"numbers kept as text become numbers",
         "ZRODLA",
         {{"KOD", 'C', 2, 0}, {"OPIS", 'C', 61, 0}},
         {{{"KOD", std::string("12")}, {"OPIS", std::string("A")}}},
         {},
         "KOD",
         {"12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        verify_env env(GetParam());
        database& db = env.open_new();
        env.make_table(c.table, c.old_fields, c.records, c.deleted);
        verify_report r;
        EXPECT_EQ(test_dbf2(env.ctx, c.table, r), table_check::converted);
        EXPECT_TRUE(r.problems.empty());
        auto got = db.stored_structure(c.table);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->total_width(), find_table(c.table)->total_width());
        EXPECT_TRUE(db.is_member(c.table));
        EXPECT_FALSE(db.has_table("AKUKU"));
        auto t = db.open(c.table, access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->reccount(), static_cast<int64_t>(c.expected.size())) << "deleted left out";
        std::vector<std::string> values;
        for (t->go_top(); !t->eof(); t->skip(1)) {
            value v = t->get(c.field);
            if (auto n = std::get_if<double>(&v)) {
                values.push_back(std::to_string(static_cast<long>(*n)));
            } else {
                std::string s = std::get<std::string>(v);
                while (!s.empty() && s.back() == ' ') s.pop_back();
                values.push_back(s);
            }
        }
        EXPECT_EQ(values, c.expected);
        EXPECT_TRUE(contains(wait_texts(env.note), std::string(c.table) + "     Konwersja danych"));
    }
}

TEST_P(verify_tables, equal_width_is_never_rewritten) {
    verify_env env(GetParam());
    database& db = env.open_new();
    // 62 wide like the catalogue's ZRODLA, but the second field has another name
    env.make_table(
        "ZRODLA", {{"KOD", 'N', 2, 0}, {"NAZWA", 'C', 60, 0}},
        {{{"KOD", 1.0}, {"NAZWA", std::string("a")}}, {{"KOD", 2.0}, {"NAZWA", std::string("b")}}},
        {0});
    const std::string before = test::snapshot_table(db, "ZRODLA");
    verify_report r;
    EXPECT_EQ(test_dbf2(env.ctx, "ZRODLA", r), table_check::unchanged);
    EXPECT_EQ(test::snapshot_table(db, "ZRODLA"), before) << "records, deleted mark, names kept";
    EXPECT_FALSE(contains(wait_texts(env.note), "ZRODLA     Konwersja danych"));
}

TEST_P(verify_tables, value_that_cannot_be_converted_leaves_the_table_as_it_was) {
    verify_env env(GetParam());
    database& db = env.open_new();
    env.make_table("ZRODLA", {{"KOD", 'N', 4, 0}, {"OPIS", 'C', 60, 0}},
                   {{{"KOD", 12.0}, {"OPIS", std::string("mieści się")}},
                    {{"KOD", 123.0}, {"OPIS", std::string("nie mieści się w N2")}}});
    const std::string before = test::snapshot_table(db, "ZRODLA");
    verify_report r;
    EXPECT_EQ(test_dbf2(env.ctx, "ZRODLA", r), table_check::left_as_is);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("ZRODLA"), std::string::npos);
    EXPECT_NE(r.problems[0].find("KOD"), std::string::npos);
    ASSERT_EQ(env.note.messages().size(), 1u);
    EXPECT_EQ(env.note.messages()[0].title, "UWAGA");
    EXPECT_FALSE(db.has_table("AKUKU"));
    // Out of the container, so the index passes leave it alone.
    std::string after = test::snapshot_table(db, "ZRODLA");
    EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
    EXPECT_FALSE(db.is_member("ZRODLA"));
}

TEST_P(verify_tables, old_dbase_files_are_taken_in_without_deleted_records) {
    verify_env env(GetParam());
    using formats::dbf_field;
    using formats::dbf_record;
    const std::vector<dbf_field> zrodla_fields = {{"KOD", 'N', 2, 0}, {"OPIS", 'C', 60, 0}};
    const std::vector<dbf_record> zrodla_rows = {{false, {1.0, std::string("Polecenie")}},
                                                 {true, {2.0, std::string("usunięty")}},
                                                 {false, {3.0, std::string("Źródło łączone")}}};
    const std::string zrodla = env.dir.str() + "/ZRODLA.DBF";
    ASSERT_TRUE(formats::write_dbf(zrodla, zrodla_fields, zrodla_rows));
    // lower-case name, and one field short of the catalogue (PRIOR)
    const std::vector<dbf_field> arch_fields = {{"DATA", 'D', 8, 0},     {"NUM_EWID", 'N', 6, 0},
                                                {"TIME_REJ", 'T', 8, 0}, {"WARTOSC", 'N', 12, 2},
                                                {"DOSTAWCA", 'N', 6, 0}, {"FORMAT", 'C', 1, 0},
                                                {"TIME_WYS", 'T', 8, 0}, {"RODZ_WYS", 'C', 1, 0}};
    const std::vector<dbf_record> arch_rows = {
        {false,
         {date_time{2012, 6, 28}, 17.0, date_time{2012, 6, 28, 9, 30, 0}, 1234.5, 5.0,
          std::string("X"), formats::null_value{}, std::string("")}},
        {false,
         {date_time{2012, 6, 29}, 18.0, date_time{2012, 6, 29, 10, 0, 5}, 99.99, 5.0,
          std::string("X"), formats::null_value{}, std::string("")}}};
    const std::string arch = env.dir.str() + "/zam_arch.dbf";
    ASSERT_TRUE(formats::write_dbf(arch, arch_fields, arch_rows));
    const std::string zrodla_bytes = test::temp_dir::read(zrodla);
    const std::string arch_bytes = test::temp_dir::read(arch);

    database& db = env.open_new();
    ASSERT_TRUE(dod_bazy(env.ctx, env.ctx.sys_dir));
    EXPECT_TRUE(db.is_member("ZRODLA"));
    EXPECT_TRUE(db.is_member("ZAM_ARCH"));
    EXPECT_EQ(db.stored_structure("ZAM_ARCH")->total_width(), 50) << "own structure first";
    env.verify_all();

    EXPECT_EQ(texts_of(db, "ZRODLA", "OPIS"),
              (std::vector<std::string>{"Polecenie", "Źródło łączone"}));
    EXPECT_EQ(db.stored_structure("ZAM_ARCH")->total_width(), 51);
    auto t = db.open("ZAM_ARCH", access::shared);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->set_order(2));
    ASSERT_TRUE(t->seek("    18"));
    EXPECT_DOUBLE_EQ(t->number("WARTOSC"), 99.99);
    EXPECT_EQ(t->date("TIME_REJ"), (date_time{2012, 6, 29, 10, 0, 5}));
    EXPECT_EQ(t->reccount(), 2);

    EXPECT_EQ(test::temp_dir::read(zrodla), zrodla_bytes);
    EXPECT_EQ(test::temp_dir::read(arch), arch_bytes);
}

TEST_P(verify_tables, erase_pass_removes_every_known_tag_and_create_pass_rebuilds_them) {
    verify_env env(GetParam());
    database& db = env.open_new();
    env.verify_all();
    verify_report r;
    inde_dbf(env.ctx, 'E', r);
    for (const auto& t : inde_dbf_bis()) EXPECT_FALSE(db.has_tag(t.table, t.name)) << t.name;
    EXPECT_EQ(env.ctx.areas.current(), nullptr) << "PLL_TMP closed after each tag";
    inde_dbf(env.ctx, 'C', r);
    for (const auto& t : inde_dbf_bis()) EXPECT_TRUE(db.has_tag(t.table, t.name)) << t.name;
    EXPECT_TRUE(r.problems.empty());
}

struct old_file_case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // fixture -> name in the folder
    const char* table;
    std::vector<std::string> names;  // NAME of every record taken in
    const char* memo_field;          // "" when the table has none
    std::vector<std::string> memos;
};

// Table files that another program wrote: records not marked deleted come in,
// memo texts whole.
TEST_P(verify_tables, old_files_of_other_programs_are_taken_in) {
    const old_file_case cases[] = {
        {"dBase III table, read record by record",
         {{"verify/people.dbf", "ZRODLA.DBF"}},
         "ZRODLA",
         {"Alice", "Bob"},
         "",
         {}},
        {"table with a memo file beside it",
         {{"verify/memotest.dbf", "cen_op.dbf"}, {"verify/memotest.FPT", "cen_op.FPT"}},
         "CEN_OP",
         {"Alice", "Bob"},
         "MEMO",
         {"Alice memo", "Bob memo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        verify_env env(GetParam());
        for (const auto& [from, to] : c.files)
            std::filesystem::copy_file(test::fixture(from), env.dir.path() / to);
        database& db = env.open_new();
        auto s = dod_bazy(env.ctx, env.ctx.sys_dir);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_TRUE(db.is_member(c.table));
        EXPECT_EQ(texts_of(db, c.table, "NAME"), c.names);
        if (*c.memo_field) {
            EXPECT_EQ(texts_of(db, c.table, c.memo_field), c.memos);
        }
        auto t = db.open(c.table, access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->date("BIRTHDATE"), (date_time{1987, 3, 1}));
        EXPECT_EQ(t->reccount(), 2);
    }
}

TEST_P(verify_tables, damaged_old_file_is_refused_by_name) {
    verify_env env(GetParam());
    env.dir.write("ZAMIEN.DBF", "not a table at all");
    database& db = env.open_new();
    auto s = dod_bazy(env.ctx, env.ctx.sys_dir);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("ZAMIEN.DBF"), std::string::npos) << s.message();
    EXPECT_FALSE(db.has_table("ZAMIEN"));
    EXPECT_EQ(test::temp_dir::read(env.dir.path() / "ZAMIEN.DBF"), "not a table at all");
}

TEST(verify_table_files, table_file_found_in_any_case) {
    verify_env env(test::engine_kind::sqlite);
    env.dir.write("Zrodla.Dbf", "x");
    env.dir.write("ZAMIEN.DBF.bak", "x");
    std::filesystem::create_directories(env.dir.path() / "POJAZDY.DBF");
    EXPECT_NE(find_table_file(env.ctx.sys_dir, "ZRODLA"), "");
    EXPECT_NE(find_table_file(env.ctx.sys_dir, "zrodla"), "");
    EXPECT_EQ(find_table_file(env.ctx.sys_dir, "ZAMIEN"), "");
    EXPECT_EQ(find_table_file(env.ctx.sys_dir, "POJAZDY"), "") << "a folder is no table";
}

TEST_P(verify_tables, tag_of_a_table_that_cannot_be_opened_is_reported) {
    verify_env env(GetParam());
    database& db = env.open_new();
    verify_report r;
    test_dbf(env.ctx, r);
    env.ctx.areas.close_all_tables();
    auto holder = db.open("ZRODLA", access::exclusive);  // someone else's exclusive use
    ASSERT_TRUE(holder);
    inde_dbf(env.ctx, 'C', r);
    const auto texts = env.note.message_texts();
    EXPECT_TRUE(contains(texts,
                         "CENNIK - Plik: (zrodla - zrodla1) nie został przeindeksowany - spróbuj "
                         "ponownie"));
    EXPECT_TRUE(contains(texts,
                         "CENNIK - Plik: (zrodla - zrodla2) nie został przeindeksowany - spróbuj "
                         "ponownie"));
    for (const auto& m : env.note.messages()) EXPECT_EQ(m.title, "UWAGA");
    EXPECT_FALSE(db.has_tag("ZRODLA", "zrodla1"));
    EXPECT_TRUE(db.has_tag("ZAMIEN", "zam1")) << "the other tables go on";
    holder.reset();
    verify_report again;
    inde_dbf(env.ctx, 'C', again);
    EXPECT_TRUE(db.has_tag("ZRODLA", "zrodla1")) << "built by the next pass";
    EXPECT_TRUE(again.problems.empty());
}

INSTANTIATE_ENGINES(verify_tables);

}  // namespace
}  // namespace orb::store
