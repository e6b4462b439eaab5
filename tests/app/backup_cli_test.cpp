// backup FILE and restore FILE DIR as processes: a backup taken while
// another copy appends holds every record committed before it began, no
// record without those before it, and passes integrity_check; the restored
// folder works where it is; an archive that is no backup is refused and
// leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/cli_process.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

const char* const source_text = R"({"customer_number": 4711,
 "ftp": {"host": "127.0.0.1", "port": 2121, "folder": "/kat/", "user": "u", "password": "Haslo-FTP"},
 "operators": [{"code": "ADM", "password": "ADMIN1"}]})";

struct folder {
    temp_dir start, data;
    folder() {
        const auto source = start.write("zrodlo.json", source_text);
        auto r = run_cli_in(start.str(), {"setup", data.str(), "--profile", source.string()});
        if (r.exit_code != 0) ADD_FAILURE() << r.err;
    }
    cli_result cli(std::vector<std::string> args, const std::string& dir = "") {
        args.insert(args.begin(), {"--data", dir.empty() ? data.str() : dir});
        return run_cli_in(start.str(), args);
    }
};

int lines(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string l; std::getline(in, l);) ++n;
    return n;
}

TEST(backup_cli, a_backup_taken_while_another_copy_appends_holds_every_committed_record) {
    folder f;
    // A container large enough for the copy to take a while.
    ASSERT_EQ(f.cli({"sql",
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                     "i < 150000) INSERT INTO ZAMIEN(KOD_PROD, KOD_PROD_Z) SELECT 'X' || "
                     "i, 'Y' || i FROM n"})
                  .exit_code,
              0);
    // The other copy: appends A1, A2 ... one process each, and notes each
    // number once its append has committed, until told to stop.
    const std::string committed = f.start.str() + "/committed", stop = f.start.str() + "/stop";
    const std::string script = "i=0; while [ ! -e " + stop + " ]; do i=$((i+1)); " + ORB_CLI +
                               " --quiet --data " + f.data.str() + " append ZAMIEN KOD_PROD=A$i " +
                               "KOD_PROD_Z=B$i >/dev/null || exit 1; echo $i >> " + committed +
                               "; done";
    const pid_t appender = fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto wait_lines = [&](int n) {
        for (int i = 0; i < 600 && lines(committed) < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return lines(committed) >= n;
    };
    struct taken {
        std::string archive;
        int committed_before;
    };
    std::vector<taken> backups;
    for (int b = 0; b < 3; ++b) {
        ASSERT_TRUE(wait_lines(3 * (b + 1))) << "the appender does not get on";
        taken t{f.start.str() + "/kopia" + std::to_string(b) + ".tar", lines(committed)};
        auto r = f.cli({"backup", t.archive});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        backups.push_back(t);
    }
    const int last_backup_seen = lines(committed);
    ASSERT_TRUE(wait_lines(last_backup_seen + 2)) << "appends went on after the backups";
    std::ofstream(stop).put('x');
    int st = 0;
    ASSERT_EQ(waitpid(appender, &st, 0), appender);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "an append failed during the backups";

    for (const auto& b : backups) {
        SCOPED_TRACE(b.archive);
        struct stat s {};
        ASSERT_EQ(stat(b.archive.c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0600u) << "owner only: it holds the FTP password";
        temp_dir into;
        const std::string dir = into.str() + "/odtworzony";
        auto r = run_cli_in(f.start.str(), {"restore", b.archive, dir});
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(f.cli({"sql", "PRAGMA integrity_check"}, dir).out, "integrity_check\nok\n");
        auto got =
            f.cli({"sql", "SELECT substr(KOD_PROD, 2) FROM ZAMIEN WHERE KOD_PROD LIKE 'A%'"}, dir);
        ASSERT_EQ(got.exit_code, 0) << got.err;
        std::set<int> numbers;
        std::istringstream in(got.out);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) numbers.insert(std::stoi(line));
        // Everything committed before the backup began, and a gap-free run:
        // a consistent moment of the container.
        ASSERT_GE(static_cast<int>(numbers.size()), b.committed_before);
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
        EXPECT_EQ(f.cli({"sql", "SELECT count(*) FROM ZAMIEN WHERE KOD_PROD LIKE 'X%'"}, dir).out,
                  "count(*)\n150000\n");
    }
}

TEST(backup_cli, the_restored_folder_works_where_it_is_with_its_profile_and_settings) {
    folder f;
    fs::create_directories(f.data.path() / "cenniki");
    ASSERT_EQ(f.cli({"set", "cen_src2", f.data.str() + "/cenniki"}).exit_code, 0);
    ASSERT_EQ(f.cli({"set", "cen_naz2", "Lista B"}).exit_code, 0);
    // A list folder written by an earlier version: a full path inside the folder.
    std::string zew = temp_dir::read(f.data.path() / "CEN_ZEW.MEM");
    const std::string rel = "\"cenniki\"";
    ASSERT_NE(zew.find(rel), std::string::npos) << zew;
    zew.replace(zew.find(rel), rel.size(), "\"" + f.data.str() + "/cenniki\"");
    f.data.write("CEN_ZEW.MEM", zew);
    const std::string archive = f.start.str() + "/kopia.tar";
    ASSERT_EQ(f.cli({"backup", archive}).exit_code, 0);
    // The archive is a plain tar any tool lists.
    std::string listing;
    {
        FILE* p = popen(("tar -tf " + archive).c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256];
        while (fgets(buf, sizeof buf, p)) listing += buf;
        EXPECT_EQ(pclose(p), 0);
    }
    for (const char* member : {"ORB_BACKUP.json", "CEN.db", "CEN_ZEW.MEM", "profile.json",
                               "profile_ftp.json", "ORB_CEN.MEM", "VERSION.MEM"})
        EXPECT_NE(listing.find(std::string(member) + "\n"), std::string::npos) << listing;

    temp_dir other;
    const fs::path dir = other.path() / "gdzie" / "indziej";
    auto r = run_cli_in(f.start.str(), {"restore", archive, dir.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Started in the restored folder, the command line finds it by itself.
    EXPECT_EQ(run_cli_in(dir.string(), {"get", "cen_src2"}).out, dir.string() + "/cenniki\n");
    EXPECT_EQ(run_cli_in(dir.string(), {"get", "cen_naz2"}).out, "Lista B\n");
    auto show = run_cli_in(dir.string(), {"profile", "show"});
    EXPECT_NE(show.out.find("customer_number: 004711"), std::string::npos) << show.err;
    EXPECT_NE(show.out.find("ftp_password: set"), std::string::npos);
    struct stat s {};
    ASSERT_EQ(stat((dir / "profile_ftp.json").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    for (const char* sub : {"import", "ask_ans", "temp"}) EXPECT_TRUE(fs::is_directory(dir / sub));
    EXPECT_EQ(run_cli_in(dir.string(), {"verify"}).exit_code, 0);

    // Not over a folder that holds data.
    auto over = run_cli_in(f.start.str(), {"restore", archive, f.data.str()});
    EXPECT_EQ(over.exit_code, 1);
    EXPECT_NE(over.err.find("zawiera już dane"), std::string::npos) << over.err;
}

TEST(backup_cli, an_archive_that_is_no_backup_is_refused_and_leaves_nothing) {
    folder f;
    const std::string archive = f.start.str() + "/kopia.tar";
    ASSERT_EQ(f.cli({"backup", archive}).exit_code, 0);
    const std::string good = temp_dir::read(archive);

    temp_dir work;
    work.write("inne/notatka.txt", "x");
    work.write("CEN.db", "to nie jest baza danych SQLite, tylko tekst udający kontener.......");
    work.write("ORB_BACKUP.json", "{\"format\": 1, \"data_folder\": \"/x/\"}");
    auto tar = [&](const std::string& name, const std::string& args) {
        const std::string out = work.str() + "/" + name;
        const std::string cmd =
            "cd " + work.str() + " && tar --format=ustar -cf " + out + " " + args + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    };
    std::string cut = good.substr(0, good.size() / 2);
    std::string bad_sum = good;
    bad_sum[10] ^= 0x20;  // inside the first member's name: its checksum no longer holds
    struct refusal {
        const char* name;
        std::string path;
    };
    const refusal cases[] = {
        {"a folder with a path in it", tar("path.tar", "ORB_BACKUP.json CEN.db inne/notatka.txt")},
        {"a damaged container", tar("damaged.tar", "ORB_BACKUP.json CEN.db")},
        {"no manifest", tar("bare.tar", "CEN.db")},
        {"cut in half", work.write("cut.tar", cut).string()},
        {"a header checksum", work.write("sum.tar", bad_sum).string()},
        {"not an archive", work.write("text.tar", std::string(2048, 'a')).string()},
        {"missing", work.str() + "/none.tar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir into;
        const fs::path dir = into.path() / "nowy";
        auto r = run_cli_in(f.start.str(), {"restore", c.path, dir.string()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("Nic z tego..."), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir)) << "nothing left behind";
    }
    // A backup needs a container to copy.
    temp_dir empty;
    EXPECT_EQ(f.cli({"backup", f.start.str() + "/pusta.tar"}, empty.str()).exit_code, 1);
    EXPECT_FALSE(fs::exists(f.start.path() / "pusta.tar"));
}

}  // namespace
}  // namespace orb::test
