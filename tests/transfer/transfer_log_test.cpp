// The transfer log's rotation by size, with several processes appending at
// once as copies of the program sharing a data folder do.
#include "transfer/transfer_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using orb::test::temp_dir;
using orb::transfer::transfer_log;

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string generation(const temp_dir& d, int g) {
    return d.str() + "/ftp.log" + (g == 0 ? std::string() : "." + std::to_string(g));
}

TEST(transfer_log, rotates_by_size_keeping_three_generations_and_dropping_the_oldest) {
    temp_dir d;
    const transfer_log log(d.str(), nullptr, "", 400);
    // Each line is about 40 bytes: 10 fit under 400, so 80 lines make 8
    // files' worth; only ftp.log and three older ones stay.
    for (int i = 0; i < 80; ++i) log.write("GET", "r" + std::to_string(i), "l", "OK", i);
    std::vector<std::string> all;
    for (int g = 3; g >= 0; --g) {
        SCOPED_TRACE(g);
        std::error_code ec;
        ASSERT_TRUE(std::filesystem::exists(generation(d, g)));
        EXPECT_LE(std::filesystem::file_size(generation(d, g), ec), 400u);
        for (auto& l : lines_of(generation(d, g))) all.push_back(l);
    }
    EXPECT_FALSE(std::filesystem::exists(generation(d, 4)));
    // The kept lines are the newest, in order, ending with the last one.
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all.back().find("\tr79\t"), std::string::npos) << all.back();
    for (size_t i = 1; i < all.size(); ++i) {
        const auto num = [](const std::string& l) {
            const auto at = l.find("\tr") + 2;
            return std::stoi(l.substr(at, l.find('\t', at) - at));
        };
        EXPECT_EQ(num(all[i]), num(all[i - 1]) + 1) << all[i];
    }
}

TEST(transfer_log, copies_appending_at_once_rotate_once_per_full_log_and_lose_no_line) {
    temp_dir d;
    constexpr int copies = 4, each = 60;
    constexpr std::int64_t limit = 4096;
    // 240 lines of about 40 bytes (~9 KiB) fill fewer than four logs of
    // 4 KiB, so every line must still be in one of them: a rotation done
    // twice for one full log would have dropped a generation.
    std::vector<pid_t> pids;
    for (int c = 0; c < copies; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const transfer_log log(d.str(), nullptr, "", limit);
            for (int i = 0; i < each; ++i)
                log.write("PUT", "c" + std::to_string(c) + "-" + std::to_string(i), "x", "OK", 0);
            _exit(0);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int st = 0;
        ASSERT_EQ(waitpid(pid, &st, 0), pid);
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
    std::multiset<std::string> seen;
    for (int g = 0; g <= orb::transfer::transfer_log_generations; ++g) {
        std::error_code ec;
        if (!std::filesystem::exists(generation(d, g))) continue;
        EXPECT_LE(std::filesystem::file_size(generation(d, g), ec), static_cast<size_t>(limit));
        for (auto& l : lines_of(generation(d, g))) {
            const auto at = l.find("\tc") + 1;
            seen.insert(l.substr(at, l.find('\t', at) - at));
        }
    }
    for (int c = 0; c < copies; ++c)
        for (int i = 0; i < each; ++i) {
            const std::string name = "c" + std::to_string(c) + "-" + std::to_string(i);
            EXPECT_EQ(seen.count(name), 1u) << name;
        }
}

}  // namespace
