// orb-tarif-cli import N as a process: a verified data folder, the list's
// settings set with "set", the question answered by --yes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli_process.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

struct import_folder {
    temp_dir start, data;
    orb::test::cli_result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
    void set_up(const std::string& letter, const std::string& file) {
        ASSERT_EQ(cli({"verify"}).exit_code, 0);
        fs::create_directories(data.path() / "cenniki");
        fs::copy_file(orb::test::fixture("import/" + file), data.path() / "cenniki" / file);
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"cen_src2", data.str() + "/cenniki"}, {"cen_plk2", file}, {"cen_frm2", letter}}) {
            auto r = cli({"set", name, value});
            ASSERT_EQ(r.exit_code, 0) << r.err;
        }
    }
};

TEST(import_cli, imports_with_yes_and_prints_the_closing_message) {
    import_folder f;
    f.set_up("D", "cennik_d.txt");
    auto r = f.cli({"--yes", "import", "2"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("Aktualizacja cennika | Czy rzeczywiście chcesz zaktualizować cennik?"),
              std::string::npos);
    EXPECT_NE(r.err.find("Gotowe... | Pozycji zaktualizowanych: 4\n"), std::string::npos) << r.err;
    auto list = f.cli({"list", "CENY_DB", "--order", "1", "--fields", "KOD_PROD,CENA_D,NAZWA"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    EXPECT_EQ(list.out,
              "KOD_PROD\tCENA_D\tNAZWA\n"
              "B12345\t550.97\tTarcza hamulcowa przód\n"
              "D-SHORT\t1.00\tKrótki\n"
              "M123\t10.00\tNur fremd\n"
              "Q123\t2.50\tKod Q\n");
}

TEST(import_cli, without_yes_the_answer_is_no_and_nothing_is_written) {
    import_folder f;
    f.set_up("D", "cennik_d.txt");
    auto r = f.cli({"import", "2"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.find("Gotowe..."), std::string::npos) << r.err;
    auto list = f.cli({"list", "CENY_DB"});
    ASSERT_EQ(list.exit_code, 0);
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;
}

TEST(import_cli, refusals_and_bad_usage) {
    // A source that is not there fails with the message in every format, the
    // staged ones too: a scheduled job must tell it from an empty file.
    for (const char* letter : {"P", "D", "Z", "N"}) {
        SCOPED_TRACE(letter);
        import_folder f;
        f.set_up("P", "cennik_p.txt");
        ASSERT_EQ(f.cli({"set", "cen_frm2", letter}).exit_code, 0);
        ASSERT_EQ(f.cli({"set", "cen_plk2", "missing.txt"}).exit_code, 0);
        auto r = f.cli({"--yes", "import", "2"});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find("Nic z tego... | Nie mogę otworzyć pliku źródłowego..."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("Pozycji zaktualizowanych"), std::string::npos) << r.err;
    }
    import_folder f;
    f.set_up("P", "cennik_p.txt");
    // List 0 without an update in "import" says so and fails.
    auto none = f.cli({"--yes", "import", "0"});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_NE(none.err.find("Nic z tego... | Brak plików z uzupełnieniem katalogu..."),
              std::string::npos)
        << none.err;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"import"},
                                                 {"import", "5"},
                                                 {"import", "1", "2"},
                                                 {"import", "x"}})
        EXPECT_EQ(f.cli(args).exit_code, 2);
}

}  // namespace
