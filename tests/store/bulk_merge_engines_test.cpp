// The keyed merge on either engine: what each record's merge does, batches
// committed whole, and copies merging into one table at once (the merge
// lock is the engine's: a lock file, or the server's advisory lock).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "store/bulk_merge.h"
#include "store/engine_fixture.h"

namespace orb::test {
namespace {

using store::merge_outcome;
using store::value;

store::table_def list_def() {
    store::table_def d;
    d.name = "LISTA";
    d.fields = {fld("KOD_PROD", 'C', 10), fld("NAZWA", 'C', 20), fld("CENA", 'N', 10, 2),
                fld("CENA_OLD", 'N', 10, 2)};
    d.tags = {{"lista", "lista1", "upper(kod_prod)"}};
    return d;
}

store::merge_spec spec(size_t key_length = 10) {
    store::merge_spec s;
    s.table = "LISTA";
    s.key_length = key_length;
    s.written = {"NAZWA", "CENA", "CENA_OLD"};
    s.on_insert = {"KOD_PROD"};
    s.old_from = "CENA";
    s.old_into = "CENA_OLD";
    return s;
}

std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

struct merge_both_test : engine_both_test {
    std::unique_ptr<store::table> t;
    void SetUp() override {
        engine_both_test::SetUp();
        if (IsSkipped()) return;
        t = make(list_def());
        ASSERT_TRUE(t);
    }
    merge_outcome merge(store::bulk_merge& m, const std::string& code, const std::string& name,
                        double price) {
        std::vector<value> v = {name, price, 0.0};
        return m.merge(pad(code, 10), v, {code});
    }
    // Name, price and old price (in hundredths) of the first live record of code.
    std::string item(const std::string& code) {
        t->set_order(1);
        if (!t->seek(pad(code, 10))) return "none";
        const std::string n = t->text("NAZWA");
        return n.substr(0, n.find_last_not_of(' ') + 1) + " " +
               std::to_string(static_cast<int>(std::lround(t->number("CENA") * 100))) + " " +
               std::to_string(static_cast<int>(std::lround(t->number("CENA_OLD") * 100)));
    }
    int64_t live() {
        int64_t n = 0;
        for (t->go_top(); !t->eof(); t->skip()) ++n;
        return n;
    }
};

TEST_P(merge_both_test, EachRecordIsAddedChangedOrLeftAloneAndCarriesItsOldPrice) {
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("A")},
                           {"NAZWA", std::string("a")},
                           {"CENA", 1.0},
                           {"CENA_OLD", 1.0}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("GONE")}, {"NAZWA", std::string("x")}}));
    ASSERT_TRUE(t->remove());
    t->go_top();
    const std::string too_long(21, 'x');
    struct step {
        const char* code;
        const char* name;
        double price;
        merge_outcome outcome;
    };
    const step steps[] = {
        {"A", "a", 1.001, merge_outcome::unchanged},  // rounds to what is stored
        {"B", "b", 2, merge_outcome::added},
        {"GONE", "new", 3, merge_outcome::added},  // a deleted record is never found
        {"A", "a", 4, merge_outcome::changed},     // old price: the 1.00 it had
        {"B", "b", 5, merge_outcome::changed},     // the record added above is found
        {"C", too_long.c_str(), 1, merge_outcome::failed},
        {"D", "d", 123456789.0, merge_outcome::failed},
    };
    auto m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    for (const step& s : steps) {
        SCOPED_TRACE(s.code);
        EXPECT_EQ(merge(*m, s.code, s.name, s.price), s.outcome);
    }
    EXPECT_EQ(sink.last_number(), err::numeric_overflow);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(m->committed().added, 2);
    EXPECT_EQ(m->committed().changed, 2);
    EXPECT_EQ(m->committed().unchanged, 1);
    m.reset();
    EXPECT_EQ(item("A"), "a 400 100");
    EXPECT_EQ(item("B"), "b 500 200");
    EXPECT_EQ(item("GONE"), "new 300 0");
    EXPECT_EQ(item("C"), "none");
    EXPECT_EQ(t->reccount(), 4);
    EXPECT_EQ(live(), 3);

    // The same file again: only the old prices move.
    m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(merge(*m, "A", "a", 4), merge_outcome::changed);
    EXPECT_EQ(merge(*m, "A", "a", 4), merge_outcome::unchanged);
    ASSERT_TRUE(m->finish());
    m.reset();
    EXPECT_EQ(item("A"), "a 400 400");
}

TEST_P(merge_both_test, AShortKeyFindsTheFirstRecordInKeyOrder) {
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("ABCDEFZ")}, {"NAZWA", std::string("z")}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("abcdef1")}, {"NAZWA", std::string("1")}}));
    auto m = store::bulk_merge::start(*db, spec(6), 10);
    ASSERT_TRUE(m);
    std::vector<value> v = {std::string("found"), 10.0, 0.0};
    EXPECT_EQ(m->merge("ABCDEF", v, {std::string("ABCDEF")}), merge_outcome::changed);
    ASSERT_TRUE(m->finish());
    m.reset();
    EXPECT_EQ(item("ABCDEF1"), "found 1000 0");
    EXPECT_EQ(item("ABCDEFZ"), "z 0 0");
}

TEST_P(merge_both_test, EveryFullBatchIsCommittedAndAnOpenOneIsNot) {
    store::merge_spec s = spec();
    s.batch = 2;
    auto m = store::bulk_merge::start(*db, s, 5);
    ASSERT_TRUE(m);
    for (const char* code : {"A", "B", "C"})
        EXPECT_EQ(merge(*m, code, code, 1), merge_outcome::added);
    recording_sink other_sink;
    auto other = open(store::access::shared, false, other_sink);
    ASSERT_TRUE(other);
    auto seen = [&] { return other->open("LISTA", store::access::shared)->reccount(); };
    EXPECT_EQ(seen(), 2);
    EXPECT_EQ(m->committed().added, 2);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(seen(), 3);
}

// Two copies importing the same new list at once: the second waits for the
// first and then finds every record it added, so each code is stored once.
TEST_P(merge_both_test, TwoCopiesMergingOneListAtOnceStoreEveryCodeOnce) {
    t.reset();
    constexpr int copies = 2, codes = 300;
    std::vector<pid_t> kids;
    for (int c = 0; c < copies; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            null_error_sink s;
            auto d = open(store::access::shared, false, s);
            store::merge_spec sp = spec();
            sp.batch = 50;
            auto m = d ? store::bulk_merge::start(*d, sp, codes) : nullptr;
            int done = 0;
            for (int i = 0; m && i < codes; ++i) {
                std::vector<value> v = {std::string("n"), 1.0 * c, 0.0};
                const std::string code = "K" + std::to_string(i);
                const merge_outcome o = m->merge(pad(code, 10), v, {code});
                done += o != merge_outcome::failed && o != merge_outcome::ended;
            }
            const bool ok = m && m->finish() && done == codes && s.count == 0;
            _exit(ok ? 0 : 1);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
    t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), codes);
    std::set<std::string> distinct;
    for (t->go_top(); !t->eof(); t->skip()) distinct.insert(t->text("KOD_PROD"));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(codes));
}

// A copy killed in the middle of an import leaves the batches it committed
// and nothing of the one it was writing.
TEST_P(merge_both_test, ACopyKilledMidImportLeavesItsCommittedBatchesWhole) {
    t.reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        null_error_sink s;
        auto d = open(store::access::shared, false, s);
        store::merge_spec sp = spec();
        sp.batch = 100;
        auto m = d ? store::bulk_merge::start(*d, sp, 1000) : nullptr;
        for (int i = 0; m && i < 250; ++i) {
            std::vector<value> v = {std::string("n"), 1.0, 0.0};
            const std::string code = "K" + std::to_string(i);
            m->merge(pad(code, 10), v, {code});
        }
        (void)!write(ready[1], "x", 1);
        pause();  // killed here, 50 records into its third batch
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    close(ready[0]);
    close(ready[1]);
    t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 200);
    // The table takes the next import at once: the killed copy's merge lock
    // went with it.
    auto m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(merge(*m, "K249", "n", 1), merge_outcome::added);
    // Found, not added again (only its old price moves).
    EXPECT_EQ(merge(*m, "K0", "n", 1), merge_outcome::changed);
    ASSERT_TRUE(m->finish());
}

INSTANTIATE_ENGINES(merge_both_test);

}  // namespace
}  // namespace orb::test
