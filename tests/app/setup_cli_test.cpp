// setup DIR --profile SOURCE.json and the checks of profile issue, run as
// processes: the folder setup makes is one the desktop program started in
// it works on with nothing more; sources nobody could work with are refused;
// another customer's profile is replaced only with --yes, kept as a dated
// copy; the desktop program without a profile says so instead of a login.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/cli_process.h"
#include "app/gui_process.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

const char* const source_text = R"({"customer_number": 4711,
 "supplier_lines": ["Dostawca", "ul. Długa 5", "00-001 Warszawa"],
 "customer_lines": ["Auto-Serwis", "Nowak", "ul. Krótka 1", "30-002 Kraków"],
 "ftp": {"host": "127.0.0.1", "port": 2121, "folder": "/kat/", "user": "u", "password": "p"},
 "operators": [{"code": "ADM", "password": "ADMIN1", "first_name": "Anna", "surname": "Nowak"}],
 "command_password": "SERWIS"})";

std::string with_number(int nr) {
    return std::regex_replace(source_text, std::regex("4711"), std::to_string(nr));
}

// Every file below dir with its content.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[e.path().lexically_relative(dir).string()] =
            e.is_regular_file() ? temp_dir::read(e.path()) : "<dir>";
    return out;
}

TEST(setup_cli, makes_a_folder_the_desktop_program_opens_and_logs_into_with_nothing_more) {
    temp_dir start;
    const auto source = start.write("zrodlo.json", source_text);
    const fs::path dir = start.path() / "nowy" / "dane";
    auto r = run_cli_in(start.str(), {"setup", "nowy/dane", "--profile", "zrodlo.json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Gotowe..."), std::string::npos) << r.err;
    for (const char* f : {"profile.json", "profile_ftp.json", "CEN.db", "ORB_CEN.MEM",
                          "VERSION.MEM", "import", "ask_ans", "temp"})
        EXPECT_TRUE(fs::exists(dir / f)) << f;
    // ORB_CEN.MEM names the folder as itself, so the folder may move.
    EXPECT_NE(temp_dir::read(dir / "ORB_CEN.MEM").find("\"./\""), std::string::npos);
    // The command line started in the folder needs no --data.
    auto show = run_cli_in(dir.string(), {"profile", "show"});
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_NE(show.out.find("customer_number: 004711"), std::string::npos);

    // The desktop program started there: the login works and the program
    // ends normally (status 1 would mean a failed login or start-up).
    gui_process gui(dir.string(), {},
                    {{"ORB_TEST_KEYS",
                      "@main Alt+S Alt+S ?Podaj =ADM Tab =ADMIN1 Tab ?W Escape "
                      "~500 @main Alt+K Alt+Z"}});
    ASSERT_TRUE(gui.ends_within(60000)) << "still running";
    EXPECT_EQ(gui.status, 0);
}

TEST(setup_cli, refuses_sources_nobody_could_work_with_and_folders_that_hold_data) {
    temp_dir start;
    struct refusal {
        const char* name;
        std::string source;
        const char* why;  // part of the message
    };
    std::string no_host =
        std::regex_replace(source_text, std::regex("\"host\": \"127.0.0.1\", "), "");
    std::string no_password =
        std::regex_replace(source_text, std::regex("\"password\": \"ADMIN1\", "), "");
    std::string no_operators =
        std::regex_replace(source_text, std::regex(R"("operators": \[.*\],)"), "");
    const refusal cases[] = {
        {"no server", no_host, "ftp.host"},
        {"operator without a password", no_password, "operators"},
        {"no operators", no_operators, "operators"},
        {"not JSON", "{\"customer_number\": ", "JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.source, source_text);
        const auto source = start.write("zrodlo.json", c.source);
        auto r = run_cli_in(start.str(), {"setup", "dane", "--profile", source.string()});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(start.path() / "dane")) << "nothing made";
        // profile issue refuses the same sources.
        temp_dir data;
        auto p =
            run_cli_in(start.str(), {"--data", data.str(), "profile", "issue", source.string()});
        EXPECT_EQ(p.exit_code, 1);
        EXPECT_FALSE(fs::exists(data.path() / "profile.json"));
    }

    // A folder that already holds a container is left as it was.
    const auto good = start.write("dobre.json", source_text);
    temp_dir used;
    ASSERT_EQ(run_cli_in(start.str(), {"--data", used.str(), "verify"}).exit_code, 0);
    const auto before = contents(used.path());
    auto r = run_cli_in(start.str(), {"setup", used.str(), "--profile", good.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("CEN.db"), std::string::npos) << r.err;
    EXPECT_EQ(contents(used.path()), before);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"setup"},
                                                {"setup", "x"},
                                                {"setup", "--profile", "a.json"},
                                                {"setup", "x", "y", "--profile", "a.json"}})
        EXPECT_EQ(run_cli_in(start.str(), bad).exit_code, 2);
}

TEST(setup_cli, another_customers_profile_is_replaced_only_with_yes_and_kept_as_a_dated_copy) {
    temp_dir start, data;
    auto issue = [&](int nr, bool yes) {
        const auto source = start.write("zrodlo.json", with_number(nr));
        std::vector<std::string> args = {"--data", data.str(), "profile", "issue", source.string()};
        if (yes) args.push_back("--yes");
        return run_cli_in(start.str(), args);
    };
    ASSERT_EQ(issue(4711, false).exit_code, 0);
    const std::string first = temp_dir::read(data.path() / "profile.json");

    auto refused = issue(815, false);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("4711"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(temp_dir::read(data.path() / "profile.json"), first);

    auto replaced = issue(815, true);
    ASSERT_EQ(replaced.exit_code, 0) << replaced.err;
    std::vector<fs::path> copies, ftp_copies;
    for (const auto& e : fs::directory_iterator(data.path())) {
        const std::string n = e.path().filename().string();
        if (std::regex_match(n, std::regex(R"(profile\.\d{14}\.json)"))) copies.push_back(e.path());
        if (std::regex_match(n, std::regex(R"(profile_ftp\.\d{14}\.json)")))
            ftp_copies.push_back(e.path());
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ftp_copies.size(), 1u);
    EXPECT_EQ(temp_dir::read(copies[0]), first);
    EXPECT_NE(replaced.err.find(copies[0].filename().string()), std::string::npos);
    EXPECT_EQ(fs::status(copies[0]).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    auto show = run_cli_in(start.str(), {"--data", data.str(), "profile", "show"});
    EXPECT_NE(show.out.find("customer_number: 000815"), std::string::npos);

    // The same customer's profile issued again needs no --yes.
    EXPECT_EQ(issue(815, false).exit_code, 0);
    // A damaged profile cannot tell whose it is: only --yes replaces it.
    data.write("profile.json", "{\"customer_number\": ");
    EXPECT_EQ(issue(815, false).exit_code, 1);
    EXPECT_EQ(issue(815, true).exit_code, 0);
}

TEST(setup_cli, the_desktop_program_without_a_profile_says_what_is_missing_instead_of_a_login) {
    temp_dir dir;
    ASSERT_EQ(run_cli_in(dir.str(), {"--data", dir.str(), "verify"}).exit_code, 0);
    ASSERT_EQ(run_cli_in(dir.str(), {"--data", dir.str(), "set", "sys_dir", dir.str()}).exit_code,
              0);
    // The start-up's message, then "1 - CZĘŚCI": its message again and no
    // login form; the program goes on and ends by its menu with status 0
    // (a login offered and failed would end it with 1).
    gui_process gui(dir.str(), {},
                    {{"ORB_TEST_KEYS",
                      "?Brak Return ~300 @main Alt+S Alt+S ?Brak Return ~300 "
                      "@main Alt+K Alt+Z"}});
    ASSERT_TRUE(gui.ends_within(60000)) << "still running";
    EXPECT_EQ(gui.status, 0);
}

}  // namespace
}  // namespace orb::test
