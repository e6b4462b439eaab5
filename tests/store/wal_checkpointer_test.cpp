// The log checkpointer of long loads: the log stays short however much is
// committed, every commit is in the database file once it is gone, the
// writer gets its automatic checkpoint setting back, and a database without
// a log gets no checkpointer.
#include "store/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine_fixture.h"
#include "store/database_impl.h"

namespace orb::test {
namespace {

// The columns of the first row of sql on db, joined by "|".
std::string row(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        out.clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    return out;
}

struct wal_checkpointer_test : engine_test {
    sqlite3* h = nullptr;
    std::string wal;
    void SetUp() override {
        engine_test::SetUp();
        h = db->internals().sqlite();
        wal = (dir.path() / "CEN.db-wal").string();
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE t(x BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Commits n transactions of ten 4,000-byte rows each.
    void commit_many(int n) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(h, "INSERT INTO t VALUES (randomblob(4000))", -1, &st, nullptr),
            SQLITE_OK);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
            for (int r = 0; r < 10; ++r) {
                ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
                sqlite3_reset(st);
            }
            ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_finalize(st);
    }
};

TEST_F(wal_checkpointer_test, keeps_the_log_short_and_leaves_every_commit_in_the_file) {
    ASSERT_EQ(row(h, "PRAGMA wal_autocheckpoint=777"), "777");
    {
        auto c = store::wal_checkpointer::start(h, 64);
        ASSERT_TRUE(c);
        // About 12 MB committed; without checkpoints the log would hold it all.
        commit_many(300);
        EXPECT_LT(std::filesystem::file_size(wal), 2u << 20);
    }
    EXPECT_EQ(row(h, "PRAGMA wal_autocheckpoint"), "777");
    // Another connection finds every row, and nothing left in the log to copy.
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((dir.path() / "CEN.db").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    EXPECT_EQ(row(other, "SELECT count(*) FROM t"), "3000");
    const std::string ckpt = row(other, "PRAGMA wal_checkpoint(PASSIVE)");
    const auto bar = ckpt.find('|');
    ASSERT_NE(bar, std::string::npos) << ckpt;
    const std::string counts = ckpt.substr(bar + 1);  // "log|checkpointed"
    const auto mid = counts.find('|');
    EXPECT_EQ(counts.substr(0, mid), counts.substr(mid + 1)) << ckpt;
    sqlite3_close(other);
}

TEST_F(wal_checkpointer_test, a_reader_holding_old_pages_does_not_hold_up_every_commit) {
    commit_many(1);
    // Another connection in the middle of a read: the pages its snapshot
    // needs cannot be copied over, so the log cannot start again.
    sqlite3* reader = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((dir.path() / "CEN.db").c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(row(reader, "SELECT count(*) FROM t"), "10");
    const auto t0 = std::chrono::steady_clock::now();
    {
        auto c = store::wal_checkpointer::start(h, 64);
        ASSERT_TRUE(c);
        commit_many(40);  // all but the first few commits end past the bound
    }
    // Each commit waits for one pass at most, never for the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_EQ(row(reader, "SELECT count(*) FROM t"), "10");  // its snapshot still holds
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    EXPECT_EQ(row(reader, "SELECT count(*) FROM t"), "410");
    sqlite3_close(reader);
}

TEST_F(wal_checkpointer_test, a_database_without_a_log_gets_none) {
    sqlite3* mem = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &mem), SQLITE_OK);
    EXPECT_FALSE(store::wal_checkpointer::start(mem, 64));
    sqlite3_close(mem);
    EXPECT_FALSE(store::wal_checkpointer::start(nullptr, 64));
}

}  // namespace
}  // namespace orb::test
