// orb-tarif-cli profile issue and profile show, run as processes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/cli_process.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

const char* const passwords[] = {"Tajne Haslo", "xyz123", "XYZ123", "QWERTY", "ABC DEF"};

struct folders {
    temp_dir start, data;
    orb::test::cli_result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
};

std::string source() {
    return orb::test::fixture("shell/profile_source.json").string();
}

TEST(profile_cli, issue_then_show_without_any_password) {
    folders f;
    auto issue = f.cli({"profile", "issue", source()});
    ASSERT_EQ(issue.exit_code, 0) << issue.err;
    auto show = f.cli({"profile", "show"});
    ASSERT_EQ(show.exit_code, 0) << show.err;
    for (const char* line :
         {"customer_number: 000123\n", "supplier_line_1: Dravel Części Sp. z o.o.\n",
          "line_adr1: Auto-Serwis Nowak\n", "line_adr3: 30-002 Kraków\n", "ftp_host: 127.0.0.1\n",
          "ftp_port: 2121\n", "ftp_folder: /kat/\n", "ftp_user: klient\n",
          "ftp_connect_timeout: 5\n", "ftp_stall_timeout: 12\n"}) {
        EXPECT_NE(show.out.find(line), std::string::npos) << line << "\n" << show.out;
    }
    EXPECT_NE(show.out.find("AB\tJan\tKowalski"), std::string::npos) << show.out;
    std::string profile = temp_dir::read(f.data.path() / "profile.json");
    for (const char* pw : passwords) {
        EXPECT_EQ(show.out.find(pw), std::string::npos) << pw;
        EXPECT_EQ(show.err.find(pw), std::string::npos) << pw;
        EXPECT_EQ(issue.err.find(pw), std::string::npos) << pw;
        EXPECT_EQ(profile.find(pw), std::string::npos) << pw;
    }
    // Only the FTP password, in its owner-only file.
    std::vector<std::string> holding;
    for (const auto& entry : fs::recursive_directory_iterator(f.data.path())) {
        if (temp_dir::read(entry.path()).find("Tajne Haslo") != std::string::npos) {
            holding.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(holding, std::vector<std::string>{"profile_ftp.json"});
    struct stat st {};
    ASSERT_EQ(stat((f.data.path() / "profile_ftp.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(profile_cli, a_refused_source_leaves_the_issued_profile) {
    folders f;
    ASSERT_EQ(f.cli({"profile", "issue", source()}).exit_code, 0);
    std::string before = temp_dir::read(f.data.path() / "profile.json");
    const std::pair<const char*, const char*> bad[] = {
        {"zero.json", R"({"customer_number": 0})"},
        {"big.json", R"({"customer_number": 1000000})"},
        {"wide.json", R"({"customer_number": 7, "operators": [{"code": "TOOLONG"}]})"},
        {"broken.json", R"({"customer_number": 7,)"},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        auto path = f.start.write(name, text);
        auto r = f.cli({"profile", "issue", path.string()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_FALSE(r.err.empty());
        EXPECT_EQ(temp_dir::read(f.data.path() / "profile.json"), before);
    }
    auto missing = f.cli({"profile", "issue", (f.start.path() / "none.json").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("none.json"), std::string::npos) << missing.err;
}

TEST(profile_cli, show_without_a_profile_names_the_file) {
    folders f;
    auto r = f.cli({"profile", "show"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find((f.data.path() / "profile.json").string()), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());

    f.data.write("profile.json", "{\"customer_number\": 5, \"ftp\": [");
    auto damaged = f.cli({"profile", "show"});
    EXPECT_EQ(damaged.exit_code, 1);
    EXPECT_NE(damaged.err.find("profile.json"), std::string::npos) << damaged.err;
}

TEST(profile_cli, bad_usage) {
    folders f;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"profile"}, {"profile", "issue"}, {"profile", "print"}, {"profile", "show", "x"}}) {
        EXPECT_EQ(f.cli(args).exit_code, 2);
    }
}

}  // namespace
