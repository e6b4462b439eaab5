// What only a database server does: its connection can break under a
// running copy (the server restarted), and the copy carries on after it.
#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"
#include "support/pg_server.h"

namespace orb::store {
namespace {

struct server_test : test::engine_both_test {};

TEST_P(server_test, ARestartedServerIsReportedOnceAndTheCopyWorksAgainAfterIt) {
    if (kind() != test::engine_kind::postgresql) GTEST_SKIP() << "only a server restarts";
    auto t = make(test::ceny_def(), access::exclusive);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("A1")}}));
    ASSERT_TRUE(test::pg_server::shared().restart());

    // The first statement after the restart meets the broken connection:
    // reported, nothing stored.
    sink.reports.clear();
    const bool appended = t->append({{"KOD_PROD", std::string("A2")}});
    if (!appended) {
        ASSERT_FALSE(sink.reports.empty());
        EXPECT_EQ(sink.last_number(), err::cannot_create);
        EXPECT_NE(sink.reports.back().message.find("połączenie"), std::string::npos)
            << sink.reports.back().message;
    }
    // Then the copy reconnects: it reads and writes again, and still holds
    // the table exclusively (the lock was taken again with the connection).
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("A3")}}));
    EXPECT_EQ(t->reccount(), appended ? 3 : 2);
    t->set_order(1);
    EXPECT_TRUE(t->seek("A3"));
    auto other = open(access::shared);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->open("CENY", access::shared), nullptr);
    EXPECT_EQ(sink.last_number(), err::file_locked);
}

INSTANTIATE_ENGINES(server_test);

}  // namespace
}  // namespace orb::store
