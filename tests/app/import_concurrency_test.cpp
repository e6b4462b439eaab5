// Two copies of orb-tarif-cli importing the same price list at once, for
// every format: one import of a list table at a time, so that whichever way
// the two meet (the second waits for the first, or is refused with the lock
// notice), every code is stored once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli_process.h"
#include "support/price_list_file.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

struct format_case {
    char letter;
    const char* table;
    int records;
};

std::ostream& operator<<(std::ostream& os, const format_case& c) {
    return os << c.letter;
}

class two_copies : public ::testing::TestWithParam<format_case> {
  protected:
    temp_dir start, data;
    orb::test::cli_result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
};

TEST_P(two_copies, importing_one_list_at_once_store_every_code_once) {
    const format_case c = GetParam();
    ASSERT_EQ(cli({"verify"}).exit_code, 0);
    fs::create_directories(data.path() / "cenniki");
    const std::string file = c.letter == 'U' ? "lista.xls" : "lista.txt";
    const std::string bytes = orb::test::price_list_file(c.letter, c.records);
    ASSERT_FALSE(bytes.empty());
    std::ofstream(data.path() / "cenniki" / file, std::ios::binary) << bytes;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"cen_src2", data.str() + "/cenniki"},
                                                          {"cen_plk2", file},
                                                          {"cen_frm2", std::string(1, c.letter)}})
        ASSERT_EQ(cli({"set", name, value}).exit_code, 0);

    const std::vector<std::string> args{"--data", data.str(), "--yes", "import", "2"};
    const std::string out[2] = {start.str() + "/a.out", start.str() + "/b.out"};
    const std::string err[2] = {start.str() + "/a.err", start.str() + "/b.err"};
    pid_t pid[2];
    for (int i = 0; i < 2; ++i) pid[i] = orb::test::start_cli(args, out[i], err[i]);
    int ok = 0;
    for (int i = 0; i < 2; ++i) {
        const int status = orb::test::wait_cli(pid[i]);
        const std::string text = temp_dir::read(err[i]);
        if (status == 0) {
            ++ok;
            EXPECT_NE(text.find("Pozycji zaktualizowanych: " + std::to_string(c.records) + "\n"),
                      std::string::npos)
                << text;
        } else {
            // Refused while the other copy imported: the lock notice, and
            // nothing written by this copy.
            EXPECT_EQ(status, 1) << text;
            EXPECT_NE(text.find("Przykro mi... | Niestety nie udało się, spróbuj ponownie za kilka "
                                "sekund..."),
                      std::string::npos)
                << text;
            EXPECT_EQ(text.find("Pozycji zaktualizowanych"), std::string::npos) << text;
        }
    }
    EXPECT_GE(ok, 1);
    auto counts =
        cli({"sql", std::string("SELECT count(*), count(DISTINCT upper(KOD_PROD)) FROM ") +
                        c.table + " WHERE _deleted = 0"});
    ASSERT_EQ(counts.exit_code, 0) << counts.err;
    const std::string n = std::to_string(c.records);
    EXPECT_EQ(counts.out.substr(counts.out.find('\n') + 1), n + "\t" + n + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    every_format, two_copies,
    ::testing::Values(format_case{'N', "CENY_NS", 20000}, format_case{'Z', "CENY_MZ", 20000},
                      format_case{'V', "CENY_VL", 20000}, format_case{'D', "CENY_DB", 20000},
                      format_case{'F', "CENY_FI", 20000}, format_case{'P', "CENY_PG", 20000},
                      format_case{'M', "CENY_MB", 20000}, format_case{'S', "CENY_SB", 20000},
                      format_case{'U', "CENY_SU", 5000}),
    [](const auto& info) { return std::string(1, info.param.letter); });

}  // namespace
