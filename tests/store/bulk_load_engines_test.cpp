// A big merge into an empty table on either engine: held exclusively, its
// tag indexes dropped with the first batch and built again at finish; kept
// up to date when another copy has the table open; after a copy killed in
// between, consistent and fully keyed again at the next open; a refused
// value in a long batch reported with the database free to use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/bulk_merge.h"
#include "store/engine_fixture.h"

namespace orb::test {
namespace {

using store::merge_outcome;
using store::value;

store::table_def list_def() {
    store::table_def d;
    d.name = "LISTA";
    d.fields = {fld("KOD_PROD", 'C', 10), fld("NAZWA", 'C', 20), fld("CENA", 'N', 10, 2)};
    d.tags = {{"lista", "lista1", "upper(kod_prod)"}, {"lista", "lista2", "upper(nazwa)"}};
    return d;
}

store::merge_spec load_spec(size_t batch) {
    store::merge_spec s;
    s.table = "LISTA";
    s.key_length = 10;
    s.written = {"NAZWA", "CENA"};
    s.on_insert = {"KOD_PROD"};
    s.batch = batch;
    s.bulk_load = true;
    s.bulk_threshold = 10;
    return s;
}

std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string code(int i) {
    return "K" + std::to_string(i);
}

struct bulk_load_test : engine_both_test {
    void SetUp() override {
        engine_both_test::SetUp();
        if (IsSkipped()) return;
        create_with_tags(*db, list_def());
    }
    // The first column of a query's rows, each followed by ";".
    std::string column(store::database& on, const std::string& query) {
        std::string out;
        bool header = true;
        EXPECT_TRUE(on.exec_sql(query,
                                [&](const std::vector<std::string>& row) {
                                    if (!header) out += row[0] + ";";
                                    header = false;
                                })
                        .ok())
            << query;
        return out;
    }
    // How many of the table's tags have their index, as the database holds them.
    std::string indexes(store::database& on) {
        const std::string sql =
            kind() == engine_kind::sqlite
                ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'LISTA#%'"
                : "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                  "indexname LIKE 'lista#%'";
        return column(on, sql);
    }
    std::string indexes() { return indexes(*db); }
    std::string suspended() { return column(*db, "SELECT tbl FROM _orb_suspended"); }
    merge_outcome merge(store::bulk_merge& m, int i, const std::string& name) {
        std::vector<value> v = {name, 1.0 * i};
        return m.merge(pad(code(i), 10), v, {code(i)});
    }
    // The name of code's record found by a seek on the tag, "none" without one.
    std::string found(store::table& t, int tag, const std::string& key) {
        if (!t.set_order(tag) || !t.seek(key)) return "none";
        auto trimmed = [](const std::string& s) {
            return s.substr(0, s.find_last_not_of(' ') + 1);
        };
        return trimmed(t.text("NAZWA")) + " " + trimmed(t.text("KOD_PROD"));
    }
};

TEST_P(bulk_load_test, TheIndexesGoWithTheFirstBatchAndComeBackRightAtFinish) {
    ASSERT_EQ(indexes(), "2;");
    {
        auto m = store::bulk_merge::start(*db, load_spec(2), 20);
        ASSERT_TRUE(m);
        EXPECT_EQ(indexes(), "2;");
        for (int i : {3, 1, 2}) {
            EXPECT_EQ(merge(*m, i, "n" + code(i)), merge_outcome::added);
            EXPECT_EQ(indexes(), "0;");
        }
        // A code the load added is found again from the merge's own keys.
        EXPECT_EQ(merge(*m, 1, "alfa"), merge_outcome::changed);
        // Nobody else gets the table while it is held.
        recording_sink other_sink;
        auto other = open(store::access::shared, false, other_sink);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->open("LISTA", store::access::shared), nullptr);
        EXPECT_EQ(other_sink.last_number(), err::file_locked);
        ASSERT_TRUE(m->finish());
        EXPECT_EQ(suspended(), "");
    }
    EXPECT_EQ(indexes(), "2;");
    EXPECT_TRUE(sink.reports.empty());
    auto t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 3);
    EXPECT_EQ(found(*t, 1, "K1"), "alfa K1");
    EXPECT_EQ(found(*t, 2, "NK3"), "nK3 K3");
    t->set_order(2);
    t->go_top();
    EXPECT_EQ(t->text("NAZWA").substr(0, 4), "alfa");
}

// Another copy (another workstation on a server) reading the table keeps it
// from being held: the load goes on with the indexes, and the reader's
// seeks see what each committed batch added.
TEST_P(bulk_load_test, ATableAnotherCopyHasOpenIsLoadedWithItsIndexes) {
    auto other = open(store::access::shared);
    ASSERT_TRUE(other);
    auto reader = other->open("LISTA", store::access::shared);
    ASSERT_TRUE(reader);
    auto m = store::bulk_merge::start(*db, load_spec(2), 20);
    ASSERT_TRUE(m);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(merge(*m, i, "n" + code(i)), merge_outcome::added);
    EXPECT_EQ(indexes(*other), "2;");
    EXPECT_EQ(found(*reader, 1, "K3"), "nK3 K3");
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(found(*reader, 1, "K4"), "nK4 K4");
    EXPECT_EQ(suspended(), "");
    EXPECT_TRUE(sink.reports.empty());
}

// A copy killed in the middle of a load, in its first batch (the indexes'
// drop not committed yet) or after two (the table left without them): the
// table holds the committed batches whole, and the next open has every tag
// usable again.
TEST_P(bulk_load_test, ACopyKilledMidLoadLeavesItsBatchesAndTheNextOpenHasEveryTag) {
    struct kill_case {
        int merged;           // records merged before the kill, in batches of 100
        int committed;        // what the table then holds
        const char* indexes;  // right after the kill
        const char* suspended;
    };
    const kill_case cases[] = {{50, 0, "2;", ""}, {250, 200, "0;", "LISTA;"}};
    for (const kill_case& k : cases) {
        SCOPED_TRACE(k.merged);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            null_error_sink s;
            auto d = open(store::access::shared, false, s);
            auto m = d ? store::bulk_merge::start(*d, load_spec(100), 1000) : nullptr;
            for (int i = 0; m && i < k.merged; ++i) merge(*m, i, "n" + code(i));
            (void)!write(ready[1], "x", 1);
            pause();  // killed here
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        kill(pid, SIGKILL);
        int st = 0;
        waitpid(pid, &st, 0);
        close(ready[0]);
        close(ready[1]);
        EXPECT_EQ(indexes(), k.indexes);
        EXPECT_EQ(suspended(), k.suspended);

        auto t = db->open("LISTA", store::access::shared);
        ASSERT_TRUE(t);
        EXPECT_EQ(indexes(), "2;");
        EXPECT_EQ(suspended(), "");
        EXPECT_EQ(t->reccount(), k.committed);
        if (k.committed > 0) {
            EXPECT_EQ(found(*t, 1, "K199"), "nK199 K199");
            EXPECT_EQ(found(*t, 2, "NK0"), "nK0 K0");
        }
        EXPECT_EQ(found(*t, 1, "K200"), "none");
        t.reset();
        // The table takes the next import at once, and finds what is there.
        auto m = store::bulk_merge::start(*db, load_spec(100), 2);
        ASSERT_TRUE(m);
        EXPECT_EQ(merge(*m, 0, "again"),
                  k.committed > 0 ? merge_outcome::changed : merge_outcome::added);
        ASSERT_TRUE(m->finish());
        m.reset();
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}).ok());
    }
}

// An error handler that looks into the database while it answers (as one
// showing the table would): what it reads of the table being loaded.
struct looking_sink : error_sink {
    store::database* on = nullptr;
    std::vector<std::string> seen;
    error_action report(const error_info&) override {
        std::string n = "failed";
        if (on)
            (void)on->exec_sql("SELECT count(*) FROM LISTA",
                               [&](const std::vector<std::string>& row) { n = row[0]; });
        seen.push_back(n);
        return error_action::resume;
    }
};

// A value refused in the middle of a long batch, whose earlier rows are
// already on their way to the server: the handler finds the database free
// to use, and the rest of the batch is stored.
TEST_P(bulk_load_test, AValueRefusedInALongBatchLeavesTheDatabaseToTheHandler) {
    looking_sink handler;
    auto d = open(store::access::shared, false, handler);
    ASSERT_TRUE(d);
    handler.on = d.get();
    auto m = store::bulk_merge::start(*d, load_spec(20000), 12000);
    ASSERT_TRUE(m);
    const std::string name(20, 'n'), too_long(21, 'x');
    for (int i = 0; i < 12000; ++i)
        EXPECT_EQ(merge(*m, i, i == 9000 ? too_long : name),
                  i == 9000 ? merge_outcome::failed : merge_outcome::added);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(m->committed().added, 11999);
    // The records merged before it, as the open batch holds them.
    EXPECT_EQ(handler.seen, std::vector<std::string>{"9000"});
    m.reset();
    d.reset();
    auto t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 11999);
    EXPECT_EQ(indexes(), "2;");
    EXPECT_EQ(found(*t, 1, "K11999"), name + " K11999");
    EXPECT_EQ(found(*t, 1, "K9000"), "none");
}

INSTANTIATE_ENGINES(bulk_load_test);

}  // namespace
}  // namespace orb::test
