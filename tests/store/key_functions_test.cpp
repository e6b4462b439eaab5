// The SQL key functions of the generated key columns, called through SQLite
// as an insert calls them: texts bound with and without their terminator,
// ASCII and Polish, nested as the tag keys nest them; and the date texts the
// merge stores.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "common/codepage.h"
#include "store/field_codec.h"
#include "store/key_expr.h"

namespace {

struct memory_db {
    sqlite3* db = nullptr;
    memory_db() {
        sqlite3_open(":memory:", &db);
        EXPECT_EQ(orb::store::register_key_functions(db), SQLITE_OK);
    }
    ~memory_db() { sqlite3_close(db); }

    // Runs sql with text bound to ?1 (by its length, or terminated when
    // `terminated`) and returns the first column as bytes.
    std::string text(const char* sql, const std::string& arg, bool terminated) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(st, 1, arg.c_str(), terminated ? -1 : static_cast<int>(arg.size()),
                          SQLITE_TRANSIENT);
        std::string out = "<none>";
        if (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) == SQLITE_NULL)
                out = "<null>";
            else
                out.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                           static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }
};

TEST(key_functions, pad_and_upper_agree_with_the_text_helpers) {
    struct row {
        std::string in;
        int width;
    };
    const row cases[] = {
        {"abc", 6},      {"abcdef", 6},      {"abcdefgh", 6},     {"", 3},
        {"", 0},         {"filtr oleju", 4}, {"żółć gęś", 10},    {"żółć gęś", 3},
        {"kod-12/a", 8}, {"ąb", 1},          {"MIX ascii ę", 12}, {"x", 0},
    };
    memory_db m;
    for (const row& c : cases) {
        for (bool terminated : {false, true}) {
            const std::string w = std::to_string(c.width);
            const std::string pad_sql = "SELECT orb_pad(?1," + w + ")";
            const std::string key_sql = "SELECT orb_upper(orb_pad(?1," + w + "))";
            SCOPED_TRACE(c.in + " width " + w + (terminated ? " terminated" : " by length"));
            EXPECT_EQ(m.text(pad_sql.c_str(), c.in, terminated),
                      orb::utf8_pad(c.in, static_cast<size_t>(c.width)));
            EXPECT_EQ(m.text(key_sql.c_str(), c.in, terminated),
                      orb::upper(orb::utf8_pad(c.in, static_cast<size_t>(c.width))));
            EXPECT_EQ(m.text("SELECT orb_upper(?1)", c.in, terminated), orb::upper(c.in));
        }
    }
}

TEST(key_functions, keep_text_with_a_nul_byte_whole) {
    memory_db m;
    const std::string with_nul("ab\0cd", 5);
    EXPECT_EQ(m.text("SELECT orb_upper(?1)", with_nul, false), std::string("AB\0CD", 5));
    EXPECT_EQ(m.text("SELECT orb_pad(?1,7)", with_nul, false), std::string("ab\0cd  ", 7));
}

TEST(key_functions, upper_of_null_is_null_and_pad_of_null_is_blank) {
    memory_db m;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m.db, "SELECT orb_upper(NULL), orb_pad(NULL,3)", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_NULL);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))), "   ");
    sqlite3_finalize(st);
}

TEST(iso_date, formats_dates_of_every_width_of_year) {
    struct row {
        orb::date_time d;
        const char* text;
    };
    const row cases[] = {
        {{2026, 3, 14}, "2026-03-14"},  {{1, 1, 1}, "0001-01-01"},
        {{999, 12, 31}, "0999-12-31"},  {{9999, 9, 9}, "9999-09-09"},
        {{12345, 1, 2}, "12345-01-02"}, {{0, 0, 5}, "0000-00-05"},
    };
    for (const row& c : cases) {
        auto s = orb::store::iso_date(c.d);
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(*s, c.text);
    }
    EXPECT_FALSE(orb::store::iso_date(orb::date_time{}));
}

}  // namespace
