// orb-tarif-cli verify, run as a process: exit status, the container it
// leaves, VERSION.MEM, and the refusal while another copy holds the data.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/database.h"
#include "support/store_snapshot.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct outcome {
    int exit_code = -1;
    std::string err;
};

outcome run_cli(const std::vector<std::string>& args) {
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fd[1], 2);
        close(pipe_fd[0]);
        close(pipe_fd[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ORB_CLI));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ORB_CLI, argv.data());
        _exit(127);
    }
    close(pipe_fd[1]);
    outcome o;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fd[0], buf, sizeof buf)) > 0;)
        o.err.append(buf, static_cast<size_t>(n));
    close(pipe_fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    o.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

TEST(verify_cli, builds_the_container_and_a_second_run_changes_nothing) {
    orb::test::temp_dir dir;
    auto first = run_cli({"--data", dir.str(), "verify"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_TRUE(fs::exists(dir.path() / "CEN.db"));
    const std::string version = orb::test::temp_dir::read(dir.path() / "VERSION.MEM");
    EXPECT_NE(version.find("v.1.14"), std::string::npos) << version;
    EXPECT_NE(version.find("2012.06.28"), std::string::npos) << version;
    EXPECT_NE(first.err.find("Testowanie systemu... C Z E K A J..."), std::string::npos);

    orb::null_error_sink errors;
    std::string before;
    {
        auto db = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                       orb::store::access::shared, false, errors);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->table_names().size(), 30u);
        before = orb::test::snapshot(*db);
    }
    auto second = run_cli({"--data", dir.str(), "verify"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    auto db = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                   orb::store::access::shared, false, errors);
    ASSERT_TRUE(db);
    EXPECT_EQ(orb::test::snapshot(*db), before);
}

TEST(verify_cli, refuses_while_another_copy_holds_the_data) {
    orb::test::temp_dir dir;
    ASSERT_EQ(run_cli({"--data", dir.str(), "verify"}).exit_code, 0);
    orb::null_error_sink errors;
    auto other = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                      orb::store::access::shared, false, errors);
    ASSERT_TRUE(other);
    auto o = run_cli({"--data", dir.str(), "verify"});
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_NE(o.err.find("Nic z tego... | Weryfikacja struktury wymaga wyłącznego dostępu"),
              std::string::npos)
        << o.err;
}

TEST(verify_cli, takes_no_arguments) {
    orb::test::temp_dir dir;
    EXPECT_EQ(run_cli({"--data", dir.str(), "verify", "extra"}).exit_code, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "CEN.db"));
}

}  // namespace
