// Shared and exclusive use between openers of one data folder: advisory locks
// taken without waiting, refused with "file in use by another user", and gone
// with a process that dies.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"

namespace orb::store {
namespace {

struct lock_test : test::engine_both_test {
    null_error_sink other_sink;
    std::unique_ptr<database> other;
    void SetUp() override {
        engine_both_test::SetUp();
        if (IsSkipped()) return;
        test::create_with_tags(*db, test::ceny_def());
        other = open(access::shared, false, other_sink);
        ASSERT_NE(other, nullptr);
    }
};

TEST_P(lock_test, SharedAndExclusiveOpeners) {
    struct lock_case {
        access first, second;
        bool second_opens;
    };
    const lock_case cases[] = {
        {access::shared, access::shared, true},
        {access::shared, access::exclusive, false},
        {access::exclusive, access::shared, false},
        {access::exclusive, access::exclusive, false},
    };
    for (const auto& c : cases) {
        auto a = db->open("CENY", c.first);
        ASSERT_NE(a, nullptr);
        other_sink.count = 0;
        const auto start = std::chrono::steady_clock::now();
        auto b = other->open("CENY", c.second);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(b != nullptr, c.second_opens);
        EXPECT_LT(waited, std::chrono::seconds(1));  // refused at once, never waits
        if (!c.second_opens) {
            EXPECT_EQ(other_sink.count, 1);
            EXPECT_EQ(other_sink.last.number, err::file_locked);
            EXPECT_NE(other_sink.last.message.find("'CENY.DBF'"), std::string::npos);
        }
    }
    // Closed, the table is free again.
    EXPECT_NE(other->open("CENY", access::exclusive), nullptr);
}

TEST_P(lock_test, ExclusiveContainerKeepsOtherOpenersOut) {
    other.reset();
    db.reset();
    auto excl = open(access::exclusive, false, sink);
    ASSERT_NE(excl, nullptr);
    EXPECT_EQ(open(access::shared, false, other_sink), nullptr);
    EXPECT_EQ(other_sink.last.number, err::file_locked);
    excl.reset();
    EXPECT_NE(open(access::shared, false, other_sink), nullptr);
}

TEST_P(lock_test, TwoCopiesAppendSeparateRecords) {
    auto a = db->open("CENY", access::shared);
    auto b = other->open("CENY", access::shared);
    ASSERT_TRUE(a->append_blank());
    ASSERT_TRUE(b->append_blank());
    EXPECT_NE(a->recno(), b->recno());
    EXPECT_EQ(a->reccount(), 2);
    ASSERT_TRUE(a->replace("KOD_PROD", std::string("z a")));
    b->go(a->recno());
    EXPECT_EQ(b->text("KOD_PROD"), "z a       ");
}

TEST_P(lock_test, AWriteBlockedPastTheTimeOutIsALockError) {
    auto a = db->open("CENY", access::shared);
    auto b = other->open("CENY", access::shared);
    other->set_busy_timeout(50);
    ASSERT_TRUE(db->begin());  // holds the write lock
    ASSERT_TRUE(a->append_blank());
    EXPECT_FALSE(b->append_blank());
    EXPECT_EQ(other_sink.last.number, err::file_locked);
    ASSERT_TRUE(db->commit());
    EXPECT_TRUE(b->append_blank());
    EXPECT_EQ(b->reccount(), 2);
}

// A copy that dies holding a table exclusively does not keep it locked.
TEST_P(lock_test, ADeadProcessLeavesNoLockBehind) {
    int ready[2], go_on[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go_on), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        null_error_sink s;
        auto d = open(access::shared, false, s);
        auto t = d ? d->open("CENY", access::exclusive) : nullptr;
        const char ok = t ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(go_on[0], &c, 1);
        raise(SIGKILL);  // no destructors, no unlocking
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_EQ(db->open("CENY", access::shared), nullptr);
    EXPECT_EQ(sink.last_number(), err::file_locked);
    (void)!write(go_on[1], "x", 1);
    int st = 0;
    waitpid(child, &st, 0);
    EXPECT_TRUE(WIFSIGNALED(st));
    EXPECT_NE(db->open("CENY", access::exclusive), nullptr);
    for (int fd : {ready[0], ready[1], go_on[0], go_on[1]}) close(fd);
}

TEST_P(lock_test, RestructuringWaitsForNobody) {
    auto a = other->open("CENY", access::shared);
    EXPECT_FALSE(db->drop_table("CENY"));
    EXPECT_EQ(sink.last_number(), err::file_locked);
    EXPECT_FALSE(db->create_tag("CENY", {"ceny", "ceny3", "nazwa"}));
    EXPECT_TRUE(db->has_table("CENY"));
    a.reset();
    EXPECT_TRUE(db->create_tag("CENY", {"ceny", "ceny3", "nazwa"}));
    EXPECT_TRUE(db->drop_table("CENY"));
}

// Copies writing at the same moment are serialized: every record arrives,
// each under its own number.
TEST_P(lock_test, ConcurrentCopiesLoseNoAppend) {
    constexpr int copies = 3, each = 150;
    std::vector<pid_t> kids;
    for (int c = 0; c < copies; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            null_error_sink s;
            auto d = open(access::shared, false, s);
            auto t = d ? d->open("CENY", access::shared) : nullptr;
            int ok = 0;
            for (int i = 0; t && i < each; ++i)
                ok += t->append({{"KOD_PROD", "c" + std::to_string(c)}, {"CENA", 1.0 * i}});
            _exit(ok == each && s.count == 0 ? 0 : 1);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
    auto t = db->open("CENY", access::shared);
    EXPECT_EQ(t->reccount(), copies * each);
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(
        db->exec_sql("SELECT count(DISTINCT recno), count(DISTINCT kod_prod || cena) FROM CENY",
                     [&](const auto& r) { rows.push_back(r); })
            .ok());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], std::to_string(copies * each));
    EXPECT_EQ(rows[1][1], std::to_string(copies * each));
}

INSTANTIATE_ENGINES(lock_test);

}  // namespace
}  // namespace orb::store
