// Copies of the command-line program transferring into one data folder at
// once, as real processes against a server that sends slowly: the second
// copy waits, then refuses without touching anything, while the first one
// finishes; a copy killed in the middle of a download leaves a temporary
// file that the next transfer removes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "app/gui_process.h"
#include "formats/dbf.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::temp_dir;

// An update pair of about 24 KB: several seconds at 3,000 bytes a second.
void put_big_update(const ftp_server& srv, const std::string& stem) {
    std::vector<orb::formats::dbf_record> records;
    for (int i = 1; i <= 300; ++i)
        records.push_back({false, {double(i), "K-" + std::to_string(i), std::string(40, 'N')}});
    ASSERT_TRUE(orb::formats::write_dbf(
        (srv.home().path() / "dane" / (stem + ".dbf")).string(),
        {{"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}}, records,
        orb::codepage::cp1250, orb::date_time{2026, 3, 10}));
    srv.home().write("dane/" + stem + ".drl", "KOD_PROD\r\nNAZWA\r\n");
}

void remove_update(const ftp_server& srv, const std::string& stem) {
    fs::remove(srv.home().path() / "dane" / (stem + ".dbf"));
    fs::remove(srv.home().path() / "dane" / (stem + ".drl"));
}

// The names of the temporary download files in "import".
std::vector<std::string> downloads_in(const fs::path& import) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(import, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(".orb-part-", 0) == 0)
            out.push_back(it->path().filename().string());
    return out;
}

TEST(transfer_processes, one_transfer_per_data_folder_and_nothing_left_by_a_killed_one) {
    ftp_server srv({.throttle_down = 3000});
    orb::test::profiled_folders f(srv.port(), "dane/", true);
    fs::create_directories(srv.home().path() / "dane/000123");
    put_big_update(srv, "20260310080000_info");
    const fs::path import = f.data.path() / "import";

    auto first = std::async(std::launch::async, [&] { return f.cli({"transfer"}); });
    ASSERT_TRUE(orb::test::wait_for([&] { return !downloads_in(import).empty(); }, 20000));
    // The first copy is downloading: the second waits, then refuses.
    const cli_result second = f.cli({"transfer"});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_NE(second.err.find(
                  "Nic z tego... | Transfer danych jest już wykonywany na innym stanowisku..."),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.err.find("Nawiązywanie połączenia..."), std::string::npos) << second.err;
    EXPECT_FALSE(downloads_in(import).empty()) << "the download in progress is left alone";
    const cli_result done = first.get();
    EXPECT_EQ(done.exit_code, 0) << done.err;
    EXPECT_NE(done.err.find("Gotowe... | Zakończono transfer plików i aktualizację..."),
              std::string::npos)
        << done.err;
    EXPECT_TRUE(fs::exists(import / "20260310080000_info.dbf"));
    EXPECT_TRUE(downloads_in(import).empty());

    // A copy killed in the middle of the newer set's download.
    remove_update(srv, "20260310080000_info");
    put_big_update(srv, "20260320080000_info");
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || chdir(f.start.str().c_str()) != 0) _exit(126);
        dup2(null, 1);
        dup2(null, 2);
        execl(ORB_CLI, ORB_CLI, "--data", f.data.str().c_str(), "transfer", nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const bool started = orb::test::wait_for([&] { return !downloads_in(import).empty(); }, 20000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(started);
    ASSERT_EQ(downloads_in(import).size(), 1u);
    // The older set is still whole: nothing of the new one replaced it.
    EXPECT_TRUE(fs::exists(import / "20260310080000_info.dbf"));

    // The next transfer removes what the killed one left.
    remove_update(srv, "20260320080000_info");
    const cli_result next = f.cli({"transfer"});
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_TRUE(downloads_in(import).empty());
    EXPECT_NE(temp_dir::read(f.data.path() / "ftp.log").find("\tCLEANUP\t"), std::string::npos);
}

}  // namespace
