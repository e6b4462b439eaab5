// Several copies of orb-tarif-cli on one data folder, a copy killed in the
// middle of a write, and a damaged container: the store keeps every
// committed record, never hangs on a lock and never reads damage as data.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/exclusive_holder.h"
#include "support/temp_dir.h"

extern char** environ;

namespace orb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const store::table_def towary{
    "TOWARY",
    {{"KOD", 'C', 10, 0}, {"NR", 'N', 8, 0}, {"CENA", 'N', 12, 3}},
    {{"towary", "towary1", "upper(kod)"}, {"towary", "towary2", "str(nr,8)"}}};

struct outcome {
    int status = -1;  // exit status; -1 when killed by a signal or timed out
    std::string out, err;
};

// Starts orb-tarif-cli --data dir ARGS with standard output and error going
// to files; returns its process id.
pid_t start_cli(const std::string& dir, const std::vector<std::string>& args,
                const std::string& out_file, const std::string& err_file) {
    std::vector<std::string> all{ORB_CLI, "--data", dir};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
}

// Waits up to limit for the process; kills it when it takes longer.
int wait_for(pid_t pid, std::chrono::milliseconds limit, bool* timed_out = nullptr) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int ws = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &ws, WNOHANG);
        if (r == pid) break;
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &ws, 0);
            if (timed_out) *timed_out = true;
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
}

class store_processes : public ::testing::Test {
  protected:
    std::string data() const { return dir.str() + "/"; }

    outcome cli(const std::vector<std::string>& args, const std::string& tag = "cli",
                std::chrono::milliseconds limit = 60s) {
        const std::string out = (dir.path() / (tag + ".out")).string();
        const std::string err = (dir.path() / (tag + ".err")).string();
        outcome o;
        const pid_t pid = start_cli(data(), args, out, err);
        if (pid < 0) return o;
        bool timed_out = false;
        o.status = wait_for(pid, limit, &timed_out);
        o.out = test::temp_dir::read(out);
        o.err = test::temp_dir::read(err);
        if (timed_out) o.err += "\n[timed out]";
        return o;
    }

    // Builds the container with one table and n records through the engine.
    void make_container(int n = 0) {
        null_error_sink quiet;
        auto db =
            store::database::open_container(data(), "CEN", store::access::exclusive, true, quiet);
        ASSERT_TRUE(db) << quiet.last.message;
        ASSERT_TRUE(db->create_table(towary)) << quiet.last.message;
        for (const auto& t : towary.tags) ASSERT_TRUE(db->create_tag("TOWARY", t));
        auto t = db->open("TOWARY", store::access::exclusive);
        ASSERT_TRUE(t);
        ASSERT_TRUE(db->begin());
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(t->append({{"KOD", "P" + std::to_string(i)},
                                   {"NR", static_cast<double>(i)},
                                   {"CENA", i / 8.0}}));
        ASSERT_TRUE(db->commit());
    }

    // The NR column of every record in record order, read back by the CLI.
    std::vector<long> numbers() {
        outcome o = cli({"list", "TOWARY", "--fields", "NR"}, "numbers");
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<long> v;
        std::istringstream in(o.out);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "NR");
        while (std::getline(in, line)) v.push_back(std::stol(line));
        return v;
    }

    test::temp_dir dir;
};

TEST_F(store_processes, two_copies_appending_at_once_lose_nothing) {
    make_container();
    constexpr int per_copy = 500;
    std::vector<std::string> failures[2];
    std::vector<long> recnos[2];
    auto copy = [&](int who) {
        for (int i = 0; i < per_copy; ++i) {
            const int nr = who * 10000 + i;
            const std::string tag = "copy" + std::to_string(who);
            outcome o =
                cli({"append", "TOWARY", "KOD=" + std::string(who ? "B" : "A") + std::to_string(i),
                     "NR=" + std::to_string(nr), "CENA=1.5"},
                    tag);
            if (o.status != 0)
                failures[who].push_back(std::to_string(nr) + ": " + o.err);
            else
                recnos[who].push_back(std::stol(o.out));
        }
    };
    std::thread a(copy, 0), b(copy, 1);
    a.join();
    b.join();
    ASSERT_TRUE(failures[0].empty()) << failures[0].front();
    ASSERT_TRUE(failures[1].empty()) << failures[1].front();

    // Every append got its own record number.
    std::set<long> all(recnos[0].begin(), recnos[0].end());
    all.insert(recnos[1].begin(), recnos[1].end());
    EXPECT_EQ(all.size(), 2u * per_copy);

    // Every record is there, readable, and found by each of its keys.
    null_error_sink quiet;
    auto db = store::database::open_container(data(), "CEN", store::access::shared, false, quiet);
    ASSERT_TRUE(db);
    auto t = db->open("TOWARY", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 2 * per_copy);
    for (int who = 0; who < 2; ++who) {
        for (int i = 0; i < per_copy; ++i) {
            const int nr = who * 10000 + i;
            const std::string kod = std::string(who ? "B" : "A") + std::to_string(i);
            ASSERT_TRUE(t->set_order(2));
            std::string key = std::to_string(nr);
            key = std::string(8 - key.size(), ' ') + key;
            ASSERT_TRUE(t->seek(key)) << key;
            EXPECT_EQ(t->text("KOD"), kod + std::string(10 - kod.size(), ' '));
            EXPECT_EQ(t->number("CENA"), 1.5);
            ASSERT_TRUE(t->set_order(1));
            ASSERT_TRUE(t->seek(kod + std::string(10 - kod.size(), ' '))) << kod;
            EXPECT_EQ(t->number("NR"), nr);
        }
    }
    EXPECT_EQ(quiet.count, 0) << quiet.last.message;
}

TEST_F(store_processes, a_table_held_exclusively_keeps_the_other_copy_out_without_a_hang) {
    make_container(3);
    test::exclusive_holder holder(data(), "TOWARY");
    ASSERT_TRUE(holder.held);

    const auto started = std::chrono::steady_clock::now();
    outcome l = cli({"list", "TOWARY"}, "list", 30s);
    outcome a = cli({"append", "TOWARY", "KOD=X", "NR=9"}, "append", 30s);
    const auto took = std::chrono::steady_clock::now() - started;
    for (const outcome* o : {&l, &a}) {
        EXPECT_EQ(o->status, 1) << o->err;
        // The handler's notice for a lock held by another copy.
        EXPECT_NE(o->err.find("Przykro mi... | Niestety nie udało się, spróbuj ponownie za kilka "
                              "sekund..."),
                  std::string::npos)
            << o->err;
    }
    EXPECT_EQ(l.out, "");  // not even a header line
    EXPECT_LT(took, 25s);
    // tables still lists it, with no record count, and says it failed.
    outcome t = cli({"tables"}, "tables", 30s);
    EXPECT_EQ(t.status, 1) << t.err;
    EXPECT_EQ(t.out, "TOWARY\t3\t30\t\ttowary1,towary2\n");

    EXPECT_EQ(holder.let_go(), 0);
    outcome after = cli({"list", "TOWARY", "--fields", "NR"}, "after");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, "NR\n1\n2\n3\n");  // the refused append stored nothing
}

TEST_F(store_processes, a_copy_killed_while_appending_leaves_every_committed_record) {
    make_container();
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(acks[0]);
        null_error_sink quiet;
        auto db =
            store::database::open_container(data(), "CEN", store::access::shared, false, quiet);
        auto t = db ? db->open("TOWARY", store::access::shared) : nullptr;
        if (!t) _exit(2);
        for (int32_t i = 1;; ++i) {
            // Each append is its own transaction: acknowledged once committed.
            if (!t->append({{"KOD", "K" + std::to_string(i)}, {"NR", double(i)}})) _exit(3);
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    close(acks[1]);
    int32_t last = 0, n = 0;
    while (last < 300 && read(acks[0], &n, sizeof n) == sizeof n) last = n;
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // Acknowledgements already in the pipe were committed too.
    int ws = 0;
    waitpid(pid, &ws, 0);
    while (read(acks[0], &n, sizeof n) == sizeof n) last = n;
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(ws)) << "the writer ended before the kill";
    ASSERT_GE(last, 300);

    outcome check = cli({"sql", "PRAGMA integrity_check"}, "check");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "integrity_check\nok\n");
    const auto nr = numbers();
    ASSERT_GE(nr.size(), static_cast<size_t>(last));
    for (int32_t i = 1; i <= last; ++i) EXPECT_EQ(nr[i - 1], i);
}

TEST_F(store_processes, a_copy_killed_in_a_long_statement_leaves_the_container_as_committed) {
    make_container(50);
    // One long statement: millions of rows in one transaction.
    const pid_t pid =
        start_cli(data(),
                  {"sql",
                   "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                   "50000000) INSERT INTO TOWARY (KOD, NR) SELECT 'L' || x, x FROM c"},
                  (dir.path() / "long.out").string(), (dir.path() / "long.err").string());
    ASSERT_GT(pid, 0);
    // Let it write for a while: the journal grows.
    const fs::path wal = dir.path() / "CEN.db-wal";
    const auto until = std::chrono::steady_clock::now() + 20s;
    std::error_code ec;
    while (std::chrono::steady_clock::now() < until &&
           (!fs::exists(wal, ec) || fs::file_size(wal, ec) < 4u << 20))
        std::this_thread::sleep_for(10ms);
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, WNOHANG), 0)
        << "the statement ended before the kill: " << test::temp_dir::read(dir.path() / "long.err");
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    waitpid(pid, &ws, 0);
    ASSERT_TRUE(WIFSIGNALED(ws));

    outcome check = cli({"sql", "PRAGMA integrity_check"}, "check");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "integrity_check\nok\n");
    const auto nr = numbers();
    ASSERT_EQ(nr.size(), 50u);  // nothing of the broken statement
    for (int i = 1; i <= 50; ++i) EXPECT_EQ(nr[i - 1], i);
}

struct damage {
    const char* what;
    void (*apply)(const fs::path& file);
};

void overwrite(const fs::path& p, std::uintmax_t at, const std::string& bytes) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(store_processes, a_damaged_container_is_reported_never_read_as_data) {
    const damage cases[] = {
        {"header overwritten", [](const fs::path& p) { overwrite(p, 0, std::string(100, 'Z')); }},
        {"cut short", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 3); }},
        {"pages overwritten",
         [](const fs::path& p) {
             // Every page after the schema's first one: the table's data.
             const auto size = fs::file_size(p);
             std::string junk(size - 8192, '\x5a');
             overwrite(p, 8192, junk);
         }},
        {"not a database at all",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << "KOD;NR\nP1;1\n";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        make_container(2000);
        const fs::path file = dir.path() / "CEN.db";
        ASSERT_TRUE(fs::exists(file));
        ASSERT_FALSE(fs::exists(dir.path() / "CEN.db-wal") &&
                     fs::file_size(dir.path() / "CEN.db-wal") > 0);
        c.apply(file);
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"list", "TOWARY", "--fields", "KOD"}, {"tables"}}) {
            outcome o = cli(args, "damaged", 30s);
            EXPECT_EQ(o.status, 1) << args[0] << ": " << o.err;
            // The handler's damaged-table path ends the run with its message.
            EXPECT_NE(o.err.find("Zamykanie po awarii..."), std::string::npos)
                << args[0] << ": " << o.err;
            EXPECT_EQ(o.out.find("P1"), std::string::npos) << args[0] << ": " << o.out;
        }
    }
}

TEST_F(store_processes, damage_met_in_the_middle_of_a_listing_makes_it_fail) {
    make_container(20000);
    const fs::path file = dir.path() / "CEN.db";
    // One page in the middle of the table's records, found only when the
    // listing reaches them: the middle one of its leaf pages.
    outcome pages = cli({"sql",
                         "SELECT pageno FROM dbstat WHERE name = 'TOWARY' AND pagetype = "
                         "'leaf' ORDER BY pageno"},
                        "pages");
    ASSERT_EQ(pages.status, 0) << pages.err;
    std::vector<long> leaves;
    std::istringstream rows(pages.out);
    std::string line;
    std::getline(rows, line);  // the header
    while (std::getline(rows, line)) leaves.push_back(std::stol(line));
    ASSERT_GT(leaves.size(), 10u);
    const auto page = static_cast<uintmax_t>(leaves[leaves.size() / 2] - 1) * 4096;
    overwrite(file, page + 100, std::string(3000, '\x5a'));
    outcome o = cli({"list", "TOWARY", "--fields", "NR"}, "middle", 30s);
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("Zamykanie po awarii..."), std::string::npos) << o.err;
    const auto lines = std::count(o.out.begin(), o.out.end(), '\n');
    EXPECT_LT(lines, 20001) << "the listing went on past the damage";
}

}  // namespace
}  // namespace orb
