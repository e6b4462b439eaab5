// The conventions of the command line: help on standard output, a usage
// error naming the command's own synopsis, global options after the
// command, --quiet for scheduled jobs, --version on both programs, and
// reading commands that write nothing into the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/cli_process.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

// Every file below dir with its size and time of change, but the empty lock
// files of CEN.locks/ (the advisory locks by which copies share tables, which
// a reading copy takes too).
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& dir) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path().filename() == "CEN.locks" || e.path().parent_path().filename() == "CEN.locks")
            continue;
        std::error_code ec;
        out[e.path().lexically_relative(dir).string()] = {e.is_regular_file() ? e.file_size() : 0,
                                                          e.last_write_time(ec)};
    }
    return out;
}

std::string run_output(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    status = pclose(p);
    return out;
}

TEST(cli_conventions, help_goes_to_standard_output_whole_or_for_one_command) {
    temp_dir start;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"help"}, {"-h"}}) {
        auto r = run_cli_in(start.str(), args);
        EXPECT_EQ(r.exit_code, 0) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
        for (const char* synopsis : {"list TABLE [--order N]", "dbf-dump FILE", "get NAME",
                                     "--quiet", "--data DIR", "Exit status"})
            EXPECT_NE(r.out.find(synopsis), std::string::npos) << args[0] << ": " << synopsis;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"help", "list"}, {"list", "--help"}, {"--help", "list"}}) {
        auto r = run_cli_in(start.str(), args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("orb-tarif-cli [--data DIR] [--db URL] [--yes] [--quiet] list TABLE"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("dbf-dump"), std::string::npos) << r.out;
    }
    auto unknown = run_cli_in(start.str(), {"help", "nosuch"});
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.out, "");
}

TEST(cli_conventions, a_usage_error_prints_the_complaint_and_that_commands_synopsis_only) {
    temp_dir start;
    struct usage_case {
        std::vector<std::string> args;
        const char* complaint;
        const char* synopsis;
    };
    const usage_case cases[] = {
        {{"list"}, "list needs a table", "list TABLE [--order N]"},
        {{"get"}, "get needs one NAME", "get NAME"},
        {{"import"}, "import", "import N"},
        {{"list", "X", "--order", "minus"}, "--order needs a number", "list TABLE"},
        {{"nosuch"}, "unknown command nosuch", "COMMAND [ARGUMENTS]"},
        {{}, "no command given", "COMMAND [ARGUMENTS]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        auto r = run_cli_in(start.str(), c.args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.synopsis), std::string::npos) << r.err;
        // Not the whole command list: a few lines at most.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 4) << r.err;
    }
}

TEST(cli_conventions, global_options_after_the_command_and_quiet_for_scheduled_jobs) {
    temp_dir start, data;
    const auto source = orb::test::fixture("shell/profile_source.json").string();
    // --data after the command, then --yes and --quiet among its arguments.
    auto issued = run_cli_in(start.str(), {"profile", "issue", source, "--data", data.str()});
    ASSERT_EQ(issued.exit_code, 0) << issued.err;
    EXPECT_NE(issued.err.find("Gotowe..."), std::string::npos) << issued.err;
    ASSERT_TRUE(fs::exists(data.path() / "profile.json"));
    auto quiet = run_cli_in(start.str(), {"profile", "show", "--quiet", "--data", data.str()});
    EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
    EXPECT_NE(quiet.out.find("customer_number: 000123"), std::string::npos);

    auto verify = run_cli_in(start.str(), {"verify", "--data", data.str()});
    ASSERT_EQ(verify.exit_code, 0) << verify.err;
    EXPECT_NE(verify.err, "");  // waiting texts
    auto again = run_cli_in(start.str(), {"verify", "--data", data.str(), "--quiet"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err, "");
    // A failure still speaks under --quiet.
    auto missing = run_cli_in(start.str(), {"--quiet", "list", "NOSUCH", "--data", data.str()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err, "");
    // After "--" a word is the command's own: "--data" as a value.
    auto value = run_cli_in(start.str(), {"--data", data.str(), "set", "--", "cen_naz1", "--data"});
    EXPECT_EQ(value.exit_code, 0) << value.err;
    EXPECT_EQ(run_cli_in(start.str(), {"get", "cen_naz1", "--data", data.str()}).out, "--data\n");
}

TEST(cli_conventions, both_programs_say_their_version_without_a_display) {
    temp_dir start;
    auto cli = run_cli_in(start.str(), {"--version"});
    EXPECT_EQ(cli.exit_code, 0);
    EXPECT_EQ(cli.out, std::string("orb-tarif-cli ") + ORB_VERSION + "\n");
    int status = -1;
    const std::string gui = run_output("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                           std::string(ORB_GUI) + " --version",
                                       status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(gui, std::string("orb-tarif ") + ORB_VERSION + "\n");
    const std::string gui_help = run_output(std::string(ORB_GUI) + " --help", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(gui_help.find("usage: orb-tarif"), std::string::npos) << gui_help;
}

TEST(cli_conventions, reading_commands_write_nothing_into_the_data_folder) {
    temp_dir start, data;
    ASSERT_EQ(run_cli_in(start.str(), {"--data", data.str(), "verify"}).exit_code, 0);
    ASSERT_EQ(run_cli_in(start.str(), {"--data", data.str(), "profile", "issue",
                                       orb::test::fixture("shell/profile_source.json").string()})
                  .exit_code,
              0);
    // The files a run would create when missing.
    for (const char* f : {"CEN_ZEW.MEM", "CES.MEM", "WALUTY.MEM"}) fs::remove(data.path() / f);
    const auto before = snapshot(data.path());
    const std::vector<std::vector<std::string>> reads = {
        {"get", "cen_naz1"}, {"tables"},
        {"list", "TAB_KUR"}, {"sql", "SELECT count(*) FROM TAB_KUR"},
        {"profile", "show"}, {"verify", "--check"},
    };
    for (const auto& args : reads) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> full = {"--data", data.str()};
        full.insert(full.end(), args.begin(), args.end());
        auto r = run_cli_in(start.str(), full);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(snapshot(data.path()), before);
        EXPECT_TRUE(fs::is_empty(start.path()));
    }
}

TEST(cli_conventions, verify_check_names_what_differs_from_the_catalogue_and_changes_nothing) {
    temp_dir start, data;
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    };
    auto none = cli({"verify", "--check"});
    EXPECT_EQ(none.exit_code, 1) << "no container yet";
    EXPECT_FALSE(fs::exists(data.path() / "CEN.db"));
    ASSERT_EQ(cli({"verify"}).exit_code, 0);
    auto sound = cli({"verify", "--check"});
    EXPECT_EQ(sound.exit_code, 0) << sound.out << sound.err;
    EXPECT_EQ(sound.out, "");
    // A tag lost and a field stored with another width.
    auto lost = cli({"sql", "DELETE FROM _orb_tags WHERE tbl = 'TAB_KUR' AND pos = 1"});
    ASSERT_EQ(lost.exit_code, 0) << lost.err;
    ASSERT_EQ(cli({"sql", "UPDATE _orb_fields SET width = 99 WHERE tbl = 'ZRODLA' AND pos = 2"})
                  .exit_code,
              0);
    const auto before = snapshot(data.path());
    auto bad = cli({"verify", "--check"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.out.find("TAB_KUR\tbrak indeksu tab_kur1"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("ZRODLA\tpole OPIS,C,99,0 zamiast OPIS,C,60,0"), std::string::npos)
        << bad.out;
    EXPECT_EQ(snapshot(data.path()), before);
}

}  // namespace
