// A damaged container is reported as a damaged table and never read as data:
// damage to the SQLite engine's file, and a registry or table changed behind
// the engine's back on either engine.
#include <filesystem>
#include <fstream>

#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"

namespace orb::store {
namespace {

// Overwrites len bytes at offset of a file with a pattern.
void scribble(const std::filesystem::path& p, long offset, size_t len) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good());
    f.seekp(offset);
    std::string junk(len, '\0');
    for (size_t i = 0; i < len; ++i) junk[i] = static_cast<char>((i * 37 + 11) & 0xff);
    f.write(junk.data(), static_cast<std::streamsize>(len));
}

struct sqlite_file_damage : ::testing::Test {
    test::temp_dir dir;
    test::recording_sink sink;
    std::filesystem::path file() const { return dir.path() / "CEN.db"; }

    // A closed container with one table of some pages of records; gives the
    // table's first page number and the page size.
    void build(int64_t& root, int64_t& page_size) {
        auto db = database::open_container(dir.str(), "CEN", access::shared, true, sink);
        ASSERT_NE(db, nullptr);
        test::create_with_tags(*db, test::ceny_def());
        auto t = db->open("CENY", access::shared);
        db->begin();
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(t->append({{"KOD_PROD", "K" + std::to_string(i)},
                                   {"NAZWA", std::string("nazwa towaru ") + std::to_string(i)}}));
        db->commit();
        EXPECT_TRUE(db->exec_sql("SELECT rootpage FROM sqlite_master WHERE name = 'CENY'",
                                 [&](const std::vector<std::string>& r) {
                                     if (r[0] != "rootpage") root = std::stoll(r[0]);
                                 })
                        .ok());
        EXPECT_TRUE(db->exec_sql("PRAGMA page_size", [&](const std::vector<std::string>& r) {
                          if (r[0] != "page_size") page_size = std::stoll(r[0]);
                      }).ok());
        ASSERT_TRUE(sink.reports.empty());
    }
};

TEST_F(sqlite_file_damage, GarbageInPlaceOfTheContainerIsReportedDamaged) {
    struct garbage_case {
        const char* what;
        std::string bytes;
    };
    const garbage_case cases[] = {
        {"text", std::string(4096, 'x')},
        {"short", "SQLite format 3"},
        {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a')},
    };
    for (const auto& c : cases) {
        dir.write("CEN.db", c.bytes);
        sink.reports.clear();
        auto db = database::open_container(dir.str(), "CEN", access::shared, false, sink);
        EXPECT_EQ(db, nullptr) << c.what;
        ASSERT_FALSE(sink.reports.empty()) << c.what;
        EXPECT_EQ(sink.reports.back().number, err::table_damaged) << c.what;
        EXPECT_NE(sink.reports.back().message.find("'CEN.db'"), std::string::npos)
            << sink.reports.back().message;
        // Nothing was written over the damaged file.
        EXPECT_EQ(test::temp_dir::read(file()), c.bytes) << c.what;
    }
}

TEST_F(sqlite_file_damage, DamageInsideATableIsReportedNamingItsFile) {
    int64_t root = 0, page = 0;
    build(root, page);
    ASSERT_GT(root, 1);
    ASSERT_GT(page, 0);
    scribble(file(), (root - 1) * page, static_cast<size_t>(page));
    auto db = database::open_container(dir.str(), "CEN", access::shared, false, sink);
    ASSERT_NE(db, nullptr);  // the schema itself is intact
    auto t = db->open("CENY", access::shared);
    ASSERT_NE(t, nullptr);
    t->go_top();
    EXPECT_EQ(t->recno(), 0);  // nothing read from the damaged page is shown as a record
    ASSERT_FALSE(sink.reports.empty());
    const error_info& e = sink.reports.front();
    EXPECT_EQ(e.number, err::table_damaged);
    EXPECT_EQ(e.message.substr(0, e.message.find('\'', 6) + 1), "Plik 'CENY.DBF'") << e.message;
}

// The stored structures are data of the container too: entries that could
// never have been stored mean damage, reported naming the table's file (its
// index file for a broken key), and the table is not opened on them.
// The registry and the tables of a container of each engine, changed behind
// the engine's back.
struct damaged_registry : test::engine_both_test {
    // A container of its own (a folder's CEN.db, or a schema of the server).
    std::unique_ptr<database> fresh(test::temp_dir& d, test::recording_sink& s) {
        if (kind() == test::engine_kind::sqlite)
            return database::open_container(d.str(), "CEN", access::shared, true, s);
        std::string why;
        const std::string schema = test::fresh_pg_schema(&why);
        return schema.empty() ? nullptr
                              : database::open_server(schema, "CEN", access::shared, true, s);
    }
};

TEST_P(damaged_registry, ImpossibleStructuresAreReportedAsDamage) {
    struct tamper_case {
        const char* sql;
        const char* file;
    };
    const tamper_case cases[] = {
        {"UPDATE _orb_fields SET width = -1 WHERE name = 'NAZWA'", "'CENY.DBF'"},
        {"UPDATE _orb_fields SET type = 'X' WHERE name = 'NAZWA'", "'CENY.DBF'"},
        {"UPDATE _orb_fields SET name = 'A\"B' WHERE name = 'NAZWA'", "'CENY.DBF'"},
        {"UPDATE _orb_tags SET expr = 'upper(brak)' WHERE name = 'ceny1'", "'CENY.CDX'"},
    };
    for (const auto& c : cases) {
        test::temp_dir d;
        test::recording_sink sink;
        auto db = fresh(d, sink);
        ASSERT_TRUE(db);
        test::create_with_tags(*db, test::ceny_def());
        ASSERT_TRUE(db->exec_sql(c.sql, nullptr).ok()) << c.sql;
        EXPECT_EQ(db->open("CENY", access::shared), nullptr) << c.sql;
        ASSERT_FALSE(sink.reports.empty()) << c.sql;
        EXPECT_EQ(sink.reports.front().number, err::table_damaged) << c.sql;
        EXPECT_NE(sink.reports.front().message.find(c.file), std::string::npos)
            << sink.reports.front().message;
    }
}

TEST_P(damaged_registry, ATableGoneBehindTheEnginesBackIsAMissingFile) {
    test::create_with_tags(*db, test::ceny_def());
    auto t = db->open("CENY", access::shared);
    ASSERT_TRUE(t->append_blank());
    ASSERT_TRUE(db->exec_sql("DROP TABLE CENY", nullptr).ok());
    t->go_top();
    EXPECT_TRUE(t->eof());
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.back().number, err::file_not_found);
}

INSTANTIATE_ENGINES(damaged_registry);

}  // namespace
}  // namespace orb::store
