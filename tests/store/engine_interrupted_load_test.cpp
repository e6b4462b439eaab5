// The store's guards around bulk merges: one merge of a table at a time
// (merge_lock), and indexes dropped for a load that did not finish built
// again by the next open; on both engines.
#include <cctype>
#include <chrono>

#include "engine_fixture.h"
#include "store/bulk_merge.h"
#include "store/merge_lock.h"
#include "support/recording_notifier.h"

namespace orb {
namespace {

using test::engine_kind;

struct interrupted_load : test::engine_both_test {
    // The first column of a query's rows, each followed by ";".
    std::string column(const std::string& query) {
        std::string out;
        bool header = true;
        EXPECT_TRUE(db->exec_sql(query, [&](const std::vector<std::string>& row) {
            if (!header) out += row[0] + ";";
            header = false;
        })) << query;
        return out;
    }
    // The names of the tag indexes of CENY as the database holds them,
    // upper-cased (the server keeps names in lower case).
    std::string indexes() {
        std::string names = column(
            kind() == engine_kind::sqlite
                ? "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'CENY#%' "
                  "ORDER BY 1"
                : "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
                  "indexname LIKE 'ceny#%' ORDER BY 1");
        for (char& c : names) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return names;
    }
    std::string suspended() { return column("SELECT tbl FROM _orb_suspended"); }
    std::unique_ptr<store::database> second() { return open(store::access::shared, false); }
};

TEST_P(interrupted_load, a_second_merge_of_a_table_waits_then_is_refused) {
    test::create_with_tags(*db, test::ceny_def());
    auto other = second();
    ASSERT_TRUE(other);
    auto held = store::merge_lock::acquire(*db, "CENY", 100);
    ASSERT_TRUE(held);
    // The same database may take it again (the import around its merge).
    EXPECT_TRUE(store::merge_lock::acquire(*db, "ceny", 100));
    // Another one (another copy) waits its time, then is refused.
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(store::merge_lock::acquire(*other, "CENY", 300));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.last_number(), err::file_locked);
    // Another table is not kept out, and the lock goes with its holder.
    EXPECT_TRUE(store::merge_lock::acquire(*other, "TAB_KUR", 100));
    held.reset();
    EXPECT_TRUE(store::merge_lock::acquire(*other, "CENY", 100));
}

TEST_P(interrupted_load, the_lock_is_given_back_when_the_last_hold_ends) {
    test::create_with_tags(*db, test::ceny_def());
    auto other = second();
    ASSERT_TRUE(other);
    {
        auto a = store::merge_lock::acquire(*db, "CENY", 100);
        auto b = store::merge_lock::acquire(*db, "CENY", 100);
        ASSERT_TRUE(a && b);
    }
    EXPECT_TRUE(store::merge_lock::acquire(*other, "CENY", 100));
}

TEST_P(interrupted_load, the_next_open_builds_the_indexes_a_load_left_dropped) {
    auto t = make(test::ceny_def());
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->append({{"KOD_PROD", "B1"}, {"NAZWA", "Beta"}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", "a1"}, {"NAZWA", "Alfa"}}));
    t.reset();
    const std::string both = "CENY#CENY1;CENY#CENY2;";
    ASSERT_EQ(indexes(), both);
    // What a load killed after its first batch leaves behind.
    ASSERT_TRUE(db->suspend_tag_indexes("CENY"));
    EXPECT_EQ(indexes(), "");
    EXPECT_EQ(suspended(), "CENY;");
    db.reset();

    db = second();
    ASSERT_TRUE(db);
    test::recording_notifier note;
    db->set_notifier(&note);
    auto again = db->open("CENY", store::access::shared);
    ASSERT_TRUE(again);
    EXPECT_EQ(indexes(), both);
    EXPECT_EQ(suspended(), "");
    std::vector<std::string> waits;
    for (const auto& c : note.calls)
        if (c.kind == "wait") waits.push_back(c.text);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0].rfind("ceny ceny1  Testowanie systemu... S O R TO W A N I E... (", 0), 0u)
        << waits[0];
    EXPECT_TRUE(note.current_wait.empty());
    ASSERT_TRUE(again->set_order(1));
    ASSERT_TRUE(again->seek("A1"));
    EXPECT_EQ(again->text("NAZWA"), std::string("Alfa") + std::string(16, ' '));
}

TEST_P(interrupted_load, a_suspension_rolled_back_with_its_batch_leaves_the_indexes) {
    test::create_with_tags(*db, test::ceny_def());
    ASSERT_TRUE(db->begin());
    ASSERT_TRUE(db->suspend_tag_indexes("CENY"));
    ASSERT_TRUE(db->rollback());
    EXPECT_EQ(indexes(), "CENY#CENY1;CENY#CENY2;");
    EXPECT_EQ(suspended(), "");
}

TEST_P(interrupted_load, a_table_another_copy_reads_is_used_as_it_is) {
    auto t = make(test::ceny_def());
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->append({{"KOD_PROD", "A1"}, {"NAZWA", "Alfa"}}));
    t.reset();
    auto other = second();
    ASSERT_TRUE(other);
    auto reader = other->open("CENY", store::access::shared);
    ASSERT_TRUE(reader);
    // An index gone while another copy has the table open: the table cannot
    // be had to itself, so it is opened without the build, and its seeks
    // are still right.
    ASSERT_TRUE(db->exec_sql(
        kind() == engine_kind::sqlite ? "DROP INDEX \"CENY#ceny1\"" : "DROP INDEX \"ceny#ceny1\"",
        nullptr));
    t = db->open("CENY", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(indexes(), "CENY#CENY2;");
    ASSERT_TRUE(t->set_order(1));
    EXPECT_TRUE(t->seek("A1"));
    // Once the other copy has let it go, the next open builds it.
    reader.reset();
    t.reset();
    t = db->open("CENY", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(indexes(), "CENY#CENY1;CENY#CENY2;");
}

INSTANTIATE_ENGINES(interrupted_load);

}  // namespace
}  // namespace orb
