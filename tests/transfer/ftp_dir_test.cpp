// The directory scanner against a real FTP server, with machine-readable
// listings and with a server that only lists bare names.
#include "transfer/ftp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/recording_notifier.h"
#include "transfer/ftp_fixture.h"

namespace orb::transfer {
namespace {

namespace fs = std::filesystem;
using test::config_for;
using test::ftp_server;
using test::ftp_server_options;

class ftp_scan : public ::testing::TestWithParam<bool> {
  protected:
    ftp_server_options options() const { return {.no_mlsd = GetParam()}; }
};

std::vector<std::string> names_of(const std::vector<cs_result_row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.fpath);
    std::sort(out.begin(), out.end());
    return out;
}

const cs_result_row* row_named(const std::vector<cs_result_row>& rows, const std::string& name) {
    for (const auto& r : rows)
        if (r.fpath == name) return &r;
    return nullptr;
}

TEST_P(ftp_scan, lists_matching_files_and_directories_one_level_deep) {
    ftp_server srv(options());
    const auto& home = srv.home();
    home.write("kat/000123/20240101120000_00000001_000123.ans", "answer one");
    home.write("kat/000123/20240102120000_00000002_000123.ans", "two");
    home.write("kat/000123/20240102120000_00000002_000999.ans", "other customer");
    home.write("kat/000123/20240102120000_00000002_000123.ask", "wrong extension");
    home.write("kat/000123/short_000123.ans", "wrong length");
    // A directory whose name matches: listed, not entered.
    home.write("kat/000123/20240103120000_00000003_000123.ans/inner.ans", "inside");
    auto dir = TftpDir::make(config_for(srv), "kat/000123/", "??????????????_????????_000123.ans");
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    const auto& rows = dir->csResult;
    EXPECT_EQ(names_of(rows), (std::vector<std::string>{"20240101120000_00000001_000123.ans",
                                                        "20240102120000_00000002_000123.ans",
                                                        "20240103120000_00000003_000123.ans"}));
    for (const auto& r : rows) {
        EXPECT_TRUE(r.processed) << r.fpath;
        EXPECT_FALSE(r.accesserr) << r.fpath;
        EXPECT_EQ(r.filecount, 2) << r.fpath;
        EXPECT_EQ(r.dircount, 1) << r.fpath;
    }
    const auto* sub = row_named(rows, "20240103120000_00000003_000123.ans");
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isfile);
    EXPECT_EQ(sub->fileattr, attr_directory);
    const auto* one = row_named(rows, "20240101120000_00000001_000123.ans");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->isfile);
    EXPECT_EQ(one->fileattr, attr_normal);
    EXPECT_EQ(one->filesize, 10);
    EXPECT_EQ(dir->NextNode(), -1);  // everything is processed after one listing

    // A second scan starts from an empty listing.
    dir->ScanFiles();
    EXPECT_EQ(dir->csResult.size(), 3u);

    // The same folder named from the server's root.
    auto rooted =
        TftpDir::make(config_for(srv), "/kat/000123/", "??????????????_????????_000123.ans");
    ASSERT_NE(rooted, nullptr);
    rooted->ScanFiles();
    EXPECT_EQ(names_of(rooted->csResult), names_of(rows));
}

TEST_P(ftp_scan, missing_folder_or_unmatched_mask_leaves_the_listing_empty) {
    ftp_server srv(options());
    srv.home().write("kat/a.dbf", "x");
    fs::create_directories(srv.home().path() / "pusty");
    // A folder the server does not have is a failed listing, never an empty
    // one; a mask that matches nothing, or an empty folder, is an empty one.
    struct {
        const char* folder;
        const char* mask;
        bool failed;
    } cases[] = {{"no_such_folder/", "*", true},
                 {"kat/a.dbf/", "*", true},
                 {"kat/", "*.zmp", false},
                 {"pusty/", "*", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + c.mask);
        auto dir = TftpDir::make(config_for(srv), c.folder, c.mask);
        ASSERT_NE(dir, nullptr);
        dir->ScanFiles();
        EXPECT_TRUE(dir->csResult.empty());
        EXPECT_EQ(dir->failed(), c.failed);
        if (c.failed) {
            EXPECT_NE(dir->failure_cause().find(c.folder), std::string::npos)
                << dir->failure_cause();
        } else {
            EXPECT_EQ(dir->failure_cause(), "");
        }
    }
}

TEST_P(ftp_scan, names_that_are_not_bare_file_names_are_left_out) {
    ftp_server srv(options());
    srv.home().write("kat/good.dbf", "x");
    srv.home().write("kat/bad..dbf", "x");
    srv.home().write("kat/back\\slash.dbf", "x");
    srv.home().write("kat/tab\tname.dbf", "x");
    auto dir = TftpDir::make(config_for(srv), "kat/", "*.dbf");
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    EXPECT_EQ(names_of(dir->csResult), std::vector<std::string>{"good.dbf"});
}

TEST_P(ftp_scan, a_file_of_more_than_4_gib_keeps_its_full_size) {
    ftp_server srv(options());
    const auto big = srv.home().write("kat/big.dbf", "");
    std::filesystem::resize_file(big, 5'000'000'000LL);  // sparse: costs no disk
    auto dir = TftpDir::make(config_for(srv), "kat/", "big.*");
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    ASSERT_EQ(dir->csResult.size(), 1u);
    EXPECT_EQ(dir->csResult[0].filesize, 5'000'000'000LL);
}

INSTANTIATE_TEST_SUITE_P(listing, ftp_scan, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "bare_names" : "mlsd"; });

TEST(ftp_scan_nodes, next_node_enters_directories_not_yet_processed) {
    ftp_server srv;
    srv.home().write("sub/inner.dbf", "12");
    auto dir = TftpDir::make(config_for(srv), "", "*.dbf");
    ASSERT_NE(dir, nullptr);
    cs_result_row missing, sub;
    missing.fpath = "missing";
    sub.fpath = "sub";
    dir->csResult = {missing, sub};
    EXPECT_EQ(dir->NextNode(), 0);  // cannot be entered: marked, scan goes on
    EXPECT_TRUE(dir->csResult[0].processed);
    EXPECT_TRUE(dir->csResult[0].accesserr);
    EXPECT_EQ(dir->NextNode(), 1);
    EXPECT_FALSE(dir->csResult[1].accesserr);
    dir->EnumFiles();  // now lists the entered directory
    ASSERT_EQ(dir->csResult.size(), 3u);
    EXPECT_EQ(dir->csResult[2].fpath, "inner.dbf");
    EXPECT_EQ(dir->csResult[2].filesize, 2);
    EXPECT_EQ(dir->NextNode(), -1);
}

TEST(ftp_scan_timeout, a_server_that_stops_answering_ends_the_scan_at_once) {
    ftp_server srv({.no_mlsd = true, .stall_name = "b.dbf"});
    for (const char* n : {"a.dbf", "b.dbf", "c.dbf", "d.dbf", "e.dbf"}) srv.home().write(n, "x");
    auto cfg = config_for(srv);
    cfg.stall_timeout_s = 2;
    auto dir = TftpDir::make(cfg, "", "*.dbf");
    ASSERT_NE(dir, nullptr);
    const auto start = std::chrono::steady_clock::now();
    dir->ScanFiles();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(dir->csResult.empty());
    EXPECT_TRUE(dir->failed());  // not an empty folder
    EXPECT_NE(dir->failure_cause().find("przerwane"), std::string::npos) << dir->failure_cause();
}

TEST(ftp_scan_connect, a_scanner_that_cannot_log_in_says_why) {
    ftp_server srv;
    auto cfg = config_for(srv);
    cfg.password = "zle-haslo";
    std::string cause;
    EXPECT_EQ(TftpDir::make(cfg, "", "*", nullptr, &cause), nullptr);
    EXPECT_NE(cause.find("odrzucił logowanie"), std::string::npos) << cause;
    EXPECT_EQ(cause.find("zle-haslo"), std::string::npos);
}

TEST(ftp_scan_log, a_listing_is_logged) {
    ftp_server srv;
    srv.home().write("kat/a.dbf", "x");
    test::temp_dir data;
    fixed_clock clock({2024, 1, 2, 3, 4, 5});
    auto dir = TftpDir::make(config_for(srv, data.str()), "kat/", "*.dbf", &clock);
    ASSERT_NE(dir, nullptr);
    dir->ScanFiles();
    EXPECT_EQ(test::temp_dir::read(data.path() / "ftp.log"),
              "2024.01.02 03:04:05\tLIST\tkat/*.dbf\t\tok: 1 entries\t0\n");
}

}  // namespace
}  // namespace orb::transfer
