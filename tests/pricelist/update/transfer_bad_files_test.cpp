// The transfer meeting files it cannot read and a data folder another copy
// is transferring into, with the program's own error handler answering:
// bad files of every kind are set aside and named while the good ones are
// read, a set once set aside is not fetched again, and a second transfer of
// the data folder waits and then refuses without changing anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "pricelist/update/transfer.h"
#include "support/bad_folder.h"
#include "support/transfer_folder.h"
#include "transfer/transfer_lock.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;
using pricelist::pair_outcome;

const std::vector<formats::dbf_field> k_update_fields = {
    {"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}};
const std::vector<formats::dbf_field> k_zami_fields = {{"KOD_PROD", 'C', 20, 0},
                                                       {"KOD_PROD_Z", 'C', 20, 0}};

pricelist::transfer_request request() {
    return pricelist::transfer_request{0, std::string(14, ' '), 300};
}

TEST(transfer_bad_files, bad_files_of_every_kind_are_set_aside_and_the_good_ones_read) {
    transfer_folder f;
    f.add("CENY_XX", {{{"INDEKS", 5.0}, {"KOD_PROD", std::string("AB-5")}}});
    // Update: a good table with a companion that is not text.
    f.put_table("dane/20260310080000_info.dbf", k_update_fields,
                {{false, {5.0, std::string("AB-5"), std::string("NOWA")}}});
    f.put_text("dane/20260310080000_info.drl", std::string("NAZWA\r\n\0\0\x01", 10));
    // Stock: 17 bytes that are no table.
    f.put_text("dane/20260311080000_stan.dbf", "tylko 17 bajtow!!");
    f.put_text("dane/20260311080000_stan.drl", "stany\r\n");
    // Substitutes: good.
    f.put_table("dane/20260312080000_zami.dbf", k_zami_fields,
                {{false, {std::string("AB-5"), std::string("AB-6")}}});
    f.put_text("dane/20260312080000_zami.drl", "zamienniki\r\n");
    // A confirmation and an answer that are no record files.
    const std::string zmp = "20260301100000_000007_000123.zmp";
    const std::string ans = "20260314101500_00000005_000123.ans";
    f.put_text("dane/000123/" + zmp, "to nie jest XML\n");
    f.put_text("dane/000123/" + ans, "<orb_records><t_ans><linia>");
    // What a killed run left of a download.
    f.dir.write("import/.orb-part-Ab12Cd", "half a file");

    const auto res = pricelist::transfer_data(f.ctx, request());
    EXPECT_FALSE(f.ctx.ending);  // the program goes on: no table repair, no end
    EXPECT_EQ(res.update.outcome, pair_outcome::set_aside);
    EXPECT_EQ(res.stock.outcome, pair_outcome::set_aside);
    EXPECT_EQ(res.substitutes.outcome, pair_outcome::read);
    EXPECT_EQ(res.confirmations.set_aside, 1);
    EXPECT_EQ(res.answers.set_aside, 1);
    EXPECT_FALSE(res.all_ok());
    EXPECT_FALSE(fs::exists(f.local("import/.orb-part-Ab12Cd")));

    const std::vector<std::string> names = {"20260310080000_info.drl",
                                            "20260310080000_info.dbf",
                                            "20260311080000_stan.drl",
                                            "20260311080000_stan.dbf",
                                            zmp,
                                            ans};
    std::vector<std::string> want;
    for (const auto& n : names) want.push_back(n + ".20260314103000");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(set_aside_files(f.ctx.sys_dir), want);
    for (const auto& n : names) EXPECT_FALSE(fs::exists(f.local("import/" + n))) << n;
    EXPECT_FALSE(fs::exists(f.local("ask_ans/" + ans)));
    // The good set was read; the basic list kept its item as it was.
    ASSERT_EQ(f.rows("ZAMIEN").size(), 1u);
    EXPECT_EQ(trimmed(f.rows("CENY_XX")[0].at("NAZWA")), "");

    const auto msgs = f.note.messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().title, "Są problemy...");
    EXPECT_EQ(msgs.back().text,
              "Zakończono transfer plików z problemami... Nieudane: aktualizacja katalogu, stany "
              "i ceny. Odłożono do folderu import/bad/ plików: 6 (20260310080000_info.dbf, "
              "20260310080000_info.drl, 20260311080000_stan.dbf, 20260311080000_stan.drl, " +
                  zmp + ", " + ans + ").");

    // The next transfer does not fetch the sets set aside while the server
    // keeps them, and has nothing new to set aside.
    f.note.calls.clear();
    const auto again = pricelist::transfer_data(f.ctx, request());
    EXPECT_EQ(again.update.outcome, pair_outcome::set_aside_before);
    EXPECT_EQ(again.stock.outcome, pair_outcome::set_aside_before);
    EXPECT_TRUE(again.set_aside.empty());
    EXPECT_EQ(set_aside_files(f.ctx.sys_dir).size(), 6u);
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
}

// Another copy of the program holding the data folder's transfer lock: a
// child process, released when the test writes to the pipe.
struct other_copy {
    pid_t pid = -1;
    int release[2] = {-1, -1};
    explicit other_copy(const std::string& data_dir) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            auto lock = transfer::transfer_lock::take(data_dir, 0);
            const char c = lock ? '1' : '0';
            if (::write(ready[1], &c, 1) != 1) _exit(2);
            char x;
            if (::read(release[0], &x, 1) < 0) _exit(3);
            _exit(0);
        }
        char c = 0;
        if (::read(ready[0], &c, 1) != 1 || c != '1') ADD_FAILURE() << "the other copy has no lock";
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~other_copy() {
        if (pid <= 0) return;
        if (::write(release[1], "x", 1) != 1) ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(release[0]);
        ::close(release[1]);
    }
};

TEST(transfer_lock, a_second_transfer_of_the_folder_waits_then_refuses_and_changes_nothing) {
    transfer_folder f;
    {
        other_copy other(f.ctx.sys_dir);
        const auto res = pricelist::transfer_data(f.ctx, request());
        EXPECT_TRUE(res.refused);
        EXPECT_FALSE(res.all_ok());
        const auto msgs = f.note.messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].title, "Nic z tego...");
        EXPECT_EQ(msgs[0].text, "Transfer danych jest już wykonywany na innym stanowisku...");
        EXPECT_FALSE(fs::exists(f.local("AKT_UZUP.MEM")));
        EXPECT_FALSE(fs::exists(f.local("ftp.log")));  // not one FTP operation
    }
    // Once the other copy is done the transfer runs.
    f.note.calls.clear();
    const auto res = pricelist::transfer_data(f.ctx, request());
    EXPECT_FALSE(res.refused);
    EXPECT_TRUE(fs::exists(f.local("AKT_UZUP.MEM")));
}

}  // namespace
}  // namespace orb::test
