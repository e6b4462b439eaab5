// A data folder moved onto a PostgreSQL server with migrate, and then used by
// the CLI from two data folders naming the same server (two workstations);
// --db naming the server for one run.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "app/cli_process.h"
#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;
using test::run_cli;
using test::run_cli_in;

// A port of 127.0.0.1 nothing listens on (bound, then let go).
int closed_port() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) ::close(s);
    return port;
}

struct server_cli : ::testing::Test {
    test::temp_dir a, b;
    std::string server;
    void SetUp() override {
        std::string why;
        server = test::fresh_pg_schema(&why);
        if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
        // A small folder: a price list with two tags, a record deleted, and
        // an empty table.
        null_error_sink quiet;
        auto db = store::database::open_container(folder_a(), "CEN", store::access::exclusive, true,
                                                  quiet);
        ASSERT_TRUE(db) << quiet.last.message;
        const store::table_def towary{
            "TOWARY",
            {{"KOD", 'C', 10, 0}, {"NAZWA", 'C', 12, 0}, {"CENA", 'N', 12, 3}, {"DATA", 'D', 8, 0}},
            {{"towary", "towary1", "upper(kod)"}, {"towary", "towary2", "upper(nazwa)"}}};
        ASSERT_TRUE(db->create_table(towary));
        for (const auto& t : towary.tags) ASSERT_TRUE(db->create_tag("TOWARY", t));
        ASSERT_TRUE(db->create_table({"PUSTA", {{"X", 'C', 1, 0}}, {}}));
        auto t = db->open("TOWARY", store::access::exclusive);
        ASSERT_TRUE(t);
        for (int i = 1; i <= 30; ++i)
            ASSERT_TRUE(t->append({{"KOD", "k" + std::to_string(i)},
                                   {"NAZWA", std::string(i % 2 ? "żółw" : "Łoś")},
                                   {"CENA", i * 1.25},
                                   {"DATA", date_time{2026, 1, i % 28 + 1}}}));
        ASSERT_TRUE(t->go(7));
        ASSERT_TRUE(t->remove());
    }
    std::string folder_a() const { return a.str() + "/"; }
    test::cli_result cli(const std::string& folder, const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", folder};
        all.insert(all.end(), args.begin(), args.end());
        return run_cli_in(a.str(), all);
    }
};

TEST_F(server_cli, MigrateMovesTheFolderAndTwoWorkstationsShareTheServer) {
    const auto tables_before = cli(folder_a(), {"tables"});
    ASSERT_EQ(tables_before.exit_code, 0) << tables_before.err;
    const auto list_before = cli(folder_a(), {"list", "TOWARY", "--deleted"});
    ASSERT_EQ(list_before.exit_code, 0) << list_before.err;

    // An address with a password is never kept in the folder.
    const auto refused = cli(folder_a(), {"migrate", "--to", server + " password=tajne"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("hasła"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(folder_a() + "CEN.server"));

    const auto moved = cli(folder_a(), {"migrate", "--to", server});
    ASSERT_EQ(moved.exit_code, 0) << moved.err;
    EXPECT_EQ(test::temp_dir::read(folder_a() + "CEN.server"), server + "\n");
    EXPECT_EQ(cli(folder_a(), {"tables"}).out, tables_before.out);
    EXPECT_EQ(cli(folder_a(), {"list", "TOWARY", "--deleted"}).out, list_before.out);
    // A second migrate finds the folder on the server already.
    EXPECT_EQ(cli(folder_a(), {"migrate", "--to", server}).exit_code, 1);

    // The second workstation: its own folder naming the same server.
    const std::string folder_b = b.str() + "/";
    b.write("CEN.server", server + "\n");
    const auto sql = cli(folder_b, {"sql", "UPDATE towary SET cena = cena + 1 WHERE kod = 'k3'"});
    EXPECT_EQ(sql.exit_code, 0) << sql.err;
    EXPECT_NE(cli(folder_a(), {"list", "TOWARY", "--deleted"}).out, list_before.out);
    EXPECT_EQ(cli(folder_b, {"tables"}).out, cli(folder_a(), {"tables"}).out);
}

TEST_F(server_cli, DbNamesTheServerForOneRun) {
    ASSERT_EQ(cli(folder_a(), {"migrate", "--to", server}).exit_code, 0);
    const auto tables = cli(folder_a(), {"tables"});
    fs::remove(folder_a() + "CEN.server");
    // Without the setting the folder is back on its own CEN.db ...
    const auto own = cli(folder_a(), {"tables"});
    EXPECT_EQ(own.exit_code, 0) << own.err;
    // ... and --db reaches the server for this run only.
    const auto via_db = cli(folder_a(), {"--db", server, "tables"});
    EXPECT_EQ(via_db.exit_code, 0) << via_db.err;
    EXPECT_EQ(via_db.out, tables.out);
    EXPECT_FALSE(fs::exists(folder_a() + "CEN.server"));
}

// A workstation whose server is not running: every command says that the
// server cannot be reached, and names the server, not a CEN.db the folder
// does not use. (No server is needed: nothing listens on the port.)
TEST(server_cli_unreachable, TheCauseAndTheServerAreNamed) {
    test::temp_dir w;
    const std::string address =
        "postgresql://orb@127.0.0.1:" + std::to_string(closed_port()) + "/cennik";
    w.write("CEN.server", address + "\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"tables"}, {"list", "ZAM_PART"}}) {
        std::vector<std::string> all{"--data", w.str()};
        all.insert(all.end(), args.begin(), args.end());
        const auto r = run_cli_in(w.str(), all);
        EXPECT_EQ(r.exit_code, 1) << args[0];
        EXPECT_NE(r.err.find("nie można połączyć się z serwerem bazy danych"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("no usable container on the database server " + address),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("CEN.db"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(w.path() / "CEN.db"));
    }
}

}  // namespace
}  // namespace orb
