// The answers download against a real FTP server: this customer's answer
// files fetched into "ask_ans" and removed on the server; other names left
// there; a failed fetch leaves the remote file for the next transfer.
#include "orders/answers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/transfer_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

TEST(answers, this_customers_answers_are_fetched_and_removed_on_the_server) {
    const std::string stalled = "20260314101600_00000077_000123.ans";
    transfer_folder f(ftp_server_options{.stall_name = stalled});
    const std::string mine = "20260314101500_00001234_000123.ans";
    const std::vector<std::string> left = {
        "20260314101500_00001234_000999.ans",  // another customer
        "20260314101500_1234_000123.ans",      // not a query answer's name
        "20260314101500_00001234_000123.txt",
    };
    f.put_text("dane/000123/" + mine, "Dostępne: 4 szt.\r\n");
    f.put_text("dane/000123/" + stalled, "x\r\n");
    for (const auto& n : left) f.put_text("dane/000123/" + n, "x");

    const auto rep = orders::get_ans(f.ctx);
    EXPECT_TRUE(rep.connected);
    EXPECT_EQ(rep.listed, 2);
    EXPECT_EQ(rep.fetched, 1);
    EXPECT_EQ(rep.remote_deleted, 1);
    EXPECT_FALSE(rep.ok());
    EXPECT_EQ(temp_dir::read(f.local("ask_ans/" + mine)), "Dostępne: 4 szt.\n");  // as text
    EXPECT_FALSE(fs::exists(f.remote("dane/000123/" + mine)));
    EXPECT_TRUE(fs::exists(f.remote("dane/000123/" + stalled)));
    EXPECT_FALSE(fs::exists(f.local("ask_ans/" + stalled)));
    for (const auto& n : left) {
        EXPECT_TRUE(fs::exists(f.remote("dane/000123/" + n))) << n;
        EXPECT_FALSE(fs::exists(f.local("ask_ans/" + n))) << n;
    }
}

}  // namespace
}  // namespace orb::test
