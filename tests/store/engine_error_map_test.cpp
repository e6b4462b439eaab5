// The conditions that are easy to map wrongly: extended SQLite codes keep
// their primary code's number except where the kind of conflict differs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

#include "store/error_map.h"

namespace orb::store {
namespace {

TEST(error_map, SqliteCodes) {
    struct code_case {
        int code;
        int number;
    };
    const code_case cases[] = {
        {SQLITE_OK, 0},
        {SQLITE_DONE, 0},
        {SQLITE_BUSY, err::file_locked},
        {SQLITE_BUSY_TIMEOUT, err::file_locked},
        {SQLITE_BUSY_SNAPSHOT, err::record_locked},
        {SQLITE_LOCKED_SHAREDCACHE, err::record_locked},
        {SQLITE_CORRUPT, err::table_damaged},
        {SQLITE_CORRUPT_INDEX, err::table_damaged},
        {SQLITE_NOTADB, err::table_damaged},
        {SQLITE_READONLY_DBMOVED, err::read_only},
        {SQLITE_CANTOPEN_ISDIR, err::file_not_found},
        {SQLITE_PERM, err::access_denied},
        {SQLITE_CONSTRAINT_CHECK, err::numeric_overflow},
        {SQLITE_CONSTRAINT_PRIMARYKEY, err::cannot_create},
        {SQLITE_FULL, err::disk_full},
        {SQLITE_IOERR_WRITE, err::cannot_create},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_number_for_sqlite(c.code), c.number) << sqlite3_errstr(c.code);
    EXPECT_EQ(error_number_for_sqlite(SQLITE_ERROR, "no such table: X"), err::file_not_found);
    EXPECT_EQ(error_number_for_sqlite(SQLITE_ERROR, "no such column: Y"), err::variable_not_found);
    EXPECT_EQ(error_number_for_sqlite(SQLITE_ERROR, "near \"X\": syntax error"),
              err::cannot_create);
}

// The repair reads the damaged file's name between the first two apostrophes.
TEST(error_map, DamageMessagesNameTheFileFirst) {
    const std::string m =
        error_message(err::table_damaged, file_label("zam_part", file_part::data, "CEN.db"),
                      "database disk image is malformed 'x'");
    EXPECT_EQ(m.substr(0, m.find('\'', m.find('\'') + 1) + 1), "Plik 'ZAM_PART.DBF'");
    EXPECT_EQ(file_label("zam_part", file_part::index, "CEN.db"), "ZAM_PART.CDX");
    EXPECT_EQ(file_label("zam_part", file_part::container, "CEN.db"), "CEN.db");
}

}  // namespace
}  // namespace orb::store
