// The answers download against a real FTP server: this customer's answer
// files fetched into "ask_ans" and removed on the server; other names left
// there; a failed fetch leaves the remote file for the next transfer.
#include "orders/answers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/record_xml.h"
#include "orders/query_session.h"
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
    formats::record_table answer;
    answer.name = "t_ans";
    answer.fields = {{"linia", 'C', 60, 0}};
    answer.rows = {{std::string("Dostępne: 4 szt.")}};
    const auto doc = formats::write_record_xml(answer);
    ASSERT_TRUE(doc) << doc.message();
    f.put_text("dane/000123/" + mine, *doc);
    // An answer that is not an answer document: set aside, removed there.
    const std::string broken = "20260314101700_00000088_000123.ans";
    f.put_text("dane/000123/" + broken, "Dostępne: 4 szt.\r\n");
    f.put_text("dane/000123/" + stalled, "x\r\n");
    for (const auto& n : left) f.put_text("dane/000123/" + n, "x");

    const auto rep = orders::get_ans(f.ctx);
    EXPECT_TRUE(rep.connected);
    EXPECT_EQ(rep.listed, 3);
    EXPECT_EQ(rep.fetched, 2);
    EXPECT_EQ(rep.set_aside, 1);
    EXPECT_EQ(rep.remote_deleted, 2);
    EXPECT_FALSE(rep.ok());
    EXPECT_EQ(orders::read_answer(temp_dir::read(f.local("ask_ans/" + mine))).value(),
              "Dostępne: 4 szt.\r\n");
    EXPECT_FALSE(fs::exists(f.remote("dane/000123/" + mine)));
    EXPECT_FALSE(fs::exists(f.local("ask_ans/" + broken)));
    EXPECT_EQ(temp_dir::read(f.local("import/bad/" + broken + ".20260314103000")),
              "Dostępne: 4 szt.\n");  // as it came (a text transfer)
    EXPECT_FALSE(fs::exists(f.remote("dane/000123/" + broken)));
    EXPECT_FALSE(f.ctx.ending);
    bool named = false;
    for (const auto& m : f.note.messages())
        named = named || m.text.find(broken) != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_TRUE(fs::exists(f.remote("dane/000123/" + stalled)));
    EXPECT_FALSE(fs::exists(f.local("ask_ans/" + stalled)));
    for (const auto& n : left) {
        EXPECT_TRUE(fs::exists(f.remote("dane/000123/" + n))) << n;
        EXPECT_FALSE(fs::exists(f.local("ask_ans/" + n))) << n;
    }
}

}  // namespace
}  // namespace orb::test
