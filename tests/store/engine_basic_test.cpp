// Container, structures, append and read back, seek.
#include <filesystem>

#include "common/codepage.h"
#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"

namespace orb::store {
namespace {

using test::engine_test;

// A container of either engine.
struct basic_test : test::engine_both_test {};
using test::fld;
using test::ymd;

TEST_P(basic_test, ContainerFileAndStoredStructureSurviveReopening) {
    if (kind() == test::engine_kind::sqlite) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "CEN.db"));
    }
    test::create_with_tags(*db, test::kur_def());
    // The first handle is dropped before the second open, so the answers below come from what the
    // container stored and not from the object that created the table.
    db.reset();
    db = open(access::shared);
    ASSERT_NE(db, nullptr);
    // Names are matched without regard to case: the table is asked for as tab_kur and as TAB_KUR,
    // and the tag stored as tab_kur2 is found as TAB_KUR2 below.
    ASSERT_TRUE(db->has_table("tab_kur"));
    auto s = db->stored_structure("TAB_KUR");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->fields.size(), 4u);
    EXPECT_EQ(s->fields[1].name, "DATA");
    EXPECT_EQ(s->fields[1].type, 'D');
    EXPECT_EQ(s->fields[1].width, 8);
    EXPECT_EQ(s->fields[3].width, 19);
    EXPECT_EQ(s->fields[3].decimals, 8);
    ASSERT_EQ(s->tags.size(), 2u);
    EXPECT_EQ(s->tags[0].name, "tab_kur1");
    EXPECT_EQ(s->tags[1].expr, "dtoc(data)+waluta");
    EXPECT_TRUE(db->has_tag("TAB_KUR", "TAB_KUR2"));
    EXPECT_TRUE(db->is_member("TAB_KUR"));
    EXPECT_TRUE(sink.reports.empty());
}

// A folder without CEN.db, or a server schema without the container's
// registry.
TEST_P(basic_test, MissingContainerWithoutCreateIsReportedAsMissingFile) {
    test::temp_dir other;
    std::string why, schema;
    if (GetParam() == test::engine_kind::postgresql) {
        schema = test::fresh_pg_schema(&why);
        ASSERT_FALSE(schema.empty()) << why;
    }
    // schema stays empty on the SQLite run, which picks the folder, while the check above makes
    // sure it is filled on the PostgreSQL run. The false argument asks for no creation, so a
    // missing container has to fail.
    auto none = schema.empty()
                    ? database::open_container(other.str(), "CEN", access::shared, false, sink)
                    : database::open_server(schema, "CEN", access::shared, false, sink);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(sink.last_number(), err::file_not_found);
    // SQLite by default creates a database file that is missing, so a refused open has to be seen
    // to leave no new file in the folder.
    EXPECT_FALSE(std::filesystem::exists(other.path() / "CEN.db"));
}

TEST_P(basic_test, AppendStoresAndReadsBackPaddedTypedValues) {
    auto t = make(test::kur_def());
    ASSERT_NE(t, nullptr);
    // With no records there is nothing to stand on, so both ends are reported at once.
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    // The row names its fields in any case and may leave some out. Here waluta is padded from "EU"
    // to its width of 3, and tabela, which is not given, reads back as 15 blanks.
    ASSERT_TRUE(t->append(
        {{"waluta", std::string("EU")}, {"DATA", ymd(2012, 6, 28)}, {"KURS_SR", 4.123456789}}));
    EXPECT_EQ(t->recno(), 1);
    EXPECT_EQ(t->text("WALUTA"), "EU ");
    EXPECT_EQ(t->text("tabela"), std::string(15, ' '));
    EXPECT_EQ(t->date("DATA"), ymd(2012, 6, 28));
    EXPECT_DOUBLE_EQ(t->number("KURS_SR"), 4.12345679);  // rounded to 8 decimals
    // A blank record holds an empty date and a zero rather than the values of the record before
    // it, and the cursor moves onto the new record.
    ASSERT_TRUE(t->append_blank());
    EXPECT_EQ(t->recno(), 2);
    EXPECT_TRUE(t->date("DATA").empty());
    EXPECT_EQ(t->number("KURS_SR"), 0.0);
    EXPECT_EQ(t->reccount(), 2);
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(basic_test, UnknownTableIsReportedAsMissingFile) {
    EXPECT_EQ(db->open("NIE_MA", access::shared), nullptr);
    EXPECT_EQ(sink.last_number(), err::file_not_found);
    EXPECT_NE(sink.reports.back().message.find("'NIE_MA.DBF'"), std::string::npos);
}

TEST_P(basic_test, RetryAnswerRunsTheOperationAgain) {
    // Each attempt makes its own report. The sink answers retry twice, so the first attempt and
    // two repeats give 3 reports before the open gives up and returns null.
    sink.retries_left = 2;
    EXPECT_EQ(db->open("NIE_MA", access::shared), nullptr);
    EXPECT_EQ(sink.reports.size(), 3u);
}

TEST_P(basic_test, CreateTableRefusesAnExistingTableAndBadStructures) {
    ASSERT_TRUE(db->create_table(test::ceny_def()));
    // The second call finds CENY already there and must fail without replacing it.
    EXPECT_FALSE(db->create_table(test::ceny_def()));
    table_def bad;
    bad.name = "ZLA";
    // Two fields share the name A. Their different types and widths do not make them distinct, and
    // the refusal must leave no table behind.
    bad.fields = {fld("A", 'C', 5), fld("A", 'N', 3)};
    EXPECT_FALSE(db->create_table(bad));
    EXPECT_FALSE(db->has_table("ZLA"));
    table_def quote;
    // The quote in this name would end a quoted identifier and let the rest run as a statement of
    // its own. The name is refused, and CENY still being there shows that nothing of it was
    // executed.
    quote.name = "X\"; DROP TABLE CENY; --";
    quote.fields = {fld("A", 'C', 5)};
    EXPECT_FALSE(db->create_table(quote));
    EXPECT_TRUE(db->has_table("CENY"));
}

TEST_P(basic_test, TagOnUnknownFieldIsRefusedWithAClearMessage) {
    ASSERT_TRUE(db->create_table(test::ceny_def()));
    // KOD_PR is only the beginning of the real field KOD_PROD, so a field name in a tag expression
    // has to match in full.
    EXPECT_FALSE(db->create_tag("CENY", {"ceny", "zly", "upper(kod_pr)"}));
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_NE(sink.reports.back().message.find("KOD_PR"), std::string::npos);
    EXPECT_FALSE(db->has_tag("CENY", "zly"));
}

TEST_P(basic_test, TagsAddedToAFilledTableKeyTheExistingRecords) {
    ASSERT_TRUE(db->create_table(test::ceny_def()));
    {
        // This cursor holds the table exclusively and is closed at the end of the block, before
        // the tag is created and the table is opened shared.
        auto t = db->open("CENY", access::exclusive);
        ASSERT_NE(t, nullptr);
        for (const char* k : {"b2", "a1", "c3"})
            ASSERT_TRUE(t->append({{"KOD_PROD", std::string(k)}}));
    }
    ASSERT_TRUE(db->create_tag("CENY", {"ceny", "ceny1", "upper(kod_prod)"}));
    auto t = db->open("CENY", access::shared);
    ASSERT_TRUE(t->set_order(1));
    t->go_top();
    // The codes went in as b2, a1, c3, so the lowest key belongs to record 2. The key is the
    // upper-cased code padded to the field width of 10.
    EXPECT_EQ(t->key(), "A1        ");
    EXPECT_EQ(t->recno(), 2);
    // Restructuring needs the table to itself: refused while it is open shared.
    EXPECT_FALSE(db->drop_tag("CENY", "ceny1"));
    EXPECT_EQ(sink.last_number(), err::file_locked);
    // The shared cursor has to be closed first, because the exclusive open that follows needs the
    // table to itself.
    t.reset();
    // Held exclusively by this database, the cursor follows the change.
    t = db->open("CENY", access::exclusive);
    ASSERT_TRUE(t->set_order(1));
    EXPECT_TRUE(db->drop_tag("CENY", "ceny1"));
    // ceny1 was the only tag, and the cursor was ordered by it. Dropping it puts the cursor back
    // into record order, and order 1 no longer exists.
    EXPECT_EQ(t->order(), 0);
    EXPECT_FALSE(t->set_order(1));
    EXPECT_EQ(sink.last_number(), err::tag_not_found);
    EXPECT_EQ(t->reccount(), 3);
}

TEST_P(basic_test, DropAndRenameTables) {
    test::create_with_tags(*db, test::ceny_def());
    {
        auto t = db->open("CENY", access::shared);
        ASSERT_TRUE(t->append({{"KOD_PROD", std::string("x")}}));
    }
    // Renaming carries the records and the tags along. The tag keeps its own name, so it is still
    // ceny1 in a table now called AKUKU.
    ASSERT_TRUE(db->rename_table("CENY", "AKUKU"));
    EXPECT_FALSE(db->has_table("CENY"));
    auto t = db->open("AKUKU", access::shared);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->reccount(), 1);
    ASSERT_TRUE(t->set_order("ceny1"));
    EXPECT_TRUE(t->seek("X"));
    // The cursor is released before its table is dropped.
    t.reset();
    EXPECT_EQ(db->table_names(), std::vector<std::string>{"AKUKU"});
    EXPECT_TRUE(db->drop_table("AKUKU"));
    EXPECT_TRUE(db->table_names().empty());
}

TEST_P(basic_test, TransactionRollbackKeepsNothing) {
    auto t = make(test::ceny_def());
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("a")}}));
    ASSERT_TRUE(db->rollback());
    // The same cursor is used across the rollback, so its count has to follow the database and not
    // remember the append that was undone.
    EXPECT_EQ(t->reccount(), 0);
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("a")}}));
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(t->reccount(), 1);
}

TEST_P(basic_test, ExecSqlRunsOneStatementAndGivesRowsAsText) {
    auto t = make(test::kur_def());
    ASSERT_TRUE(t->append({{"WALUTA", std::string("USD")}, {"DATA", ymd(2020, 1, 2)}}));
    std::vector<std::vector<std::string>> rows;
    auto st = db->exec_sql("SELECT waluta, data, _k_tab_kur2 FROM TAB_KUR",
                           [&](const std::vector<std::string>& r) { rows.push_back(r); });
    ASSERT_TRUE(st.ok()) << st.message();
    // The callback gets the column names as its first row, so one record gives two rows.
    ASSERT_EQ(rows.size(), 2u);
    // Column names in the case the engine keeps them (a server: lower case).
    for (auto& name : rows[0]) name = upper(name);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"WALUTA", "DATA", "_K_TAB_KUR2"}));
    // The generated column of the second tag holds the value of dtoc(data)+waluta, so 2 January
    // 2020 and USD give 2020.01.02USD. Selected directly, the date comes as 2020-01-02.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"USD", "2020-01-02", "2020.01.02USD"}));
    // Text holding two statements is refused as a whole. The count of 1 checked below shows that
    // the DELETE did not run.
    EXPECT_FALSE(db->exec_sql("SELECT 1; DELETE FROM TAB_KUR", nullptr).ok());
    EXPECT_FALSE(db->exec_sql("SELEC nonsense", nullptr).ok());
    EXPECT_EQ(t->reccount(), 1);
    // A raw write keeps the generated keys right and the widths guarded.
    EXPECT_TRUE(db->exec_sql("UPDATE TAB_KUR SET waluta = 'EUR'", nullptr).ok());
    // EURO has 4 characters and the field holds 3. The database itself refuses the write, although
    // it does not pass through a cursor.
    EXPECT_FALSE(db->exec_sql("UPDATE TAB_KUR SET waluta = 'EURO'", nullptr).ok());
    rows.clear();
    EXPECT_TRUE(
        db->exec_sql("SELECT _k_tab_kur1 FROM TAB_KUR", [&](const std::vector<std::string>& r) {
              rows.push_back(r);
          }).ok());
    ASSERT_EQ(rows.size(), 2u);
    // The first tag puts the currency before the date. Its key changed from USD to EUR with the
    // raw update, without the record being written again through a table.
    EXPECT_EQ(rows[1][0], "EUR2020.01.02");
}

// The connection settings of the SQLite engine's container file.
struct sqlite_container : engine_test {};

TEST_F(sqlite_container, ConnectionSettings) {
    struct pragma_case {
        const char* pragma;
        const char* value;
    };
    const pragma_case cases[] = {
        {"PRAGMA journal_mode", "wal"},
        {"PRAGMA synchronous", "1"},  // NORMAL
        {"PRAGMA busy_timeout", "5000"},
        {"PRAGMA foreign_keys", "0"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // The callback runs for the row of names and then for the row of values, and each call
        // overwrites got, so the value is what remains.
        ASSERT_TRUE(db->exec_sql(c.pragma, [&](const auto& r) { got = r; }).ok());
        ASSERT_EQ(got.size(), 1u) << c.pragma;
        EXPECT_EQ(got[0], c.value) << c.pragma;
    }
}

// This supplies the engine parameter to the TEST_P cases. The sqlite_container case is a TEST_F
// and takes none.
INSTANTIATE_ENGINES(basic_test);

}  // namespace
}  // namespace orb::store
