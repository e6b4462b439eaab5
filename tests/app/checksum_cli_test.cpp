// orb-tarif-cli checksum FILE, run as a process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_process.h"
#include "support/temp_dir.h"

namespace {

using orb::test::run_cli;

// Three data lines with a trailer the test reckons itself.
std::string good_file() {
    const std::string data[] = {"000001|00012345|FILTR \xA3\xD3\x44\x8F|0000002000",
                                "000002|00054321|KLOCKI|0000004000",
                                "000003|00099999|SWIECA|0000001500"};
    std::string out = "NAGLOWEK\r\n";
    long long sum = 0;
    for (const auto& l : data) {
        out += l + "\r\n";
        for (unsigned char c : l) sum += c;
    }
    return out + "000003|C_SUM=" + std::to_string(sum) + "\r\n";
}

TEST(checksum_cli, a_correct_file_passes_and_any_changed_data_character_fails) {
    orb::test::temp_dir dir;
    const std::string good = good_file();
    auto path = dir.write("20240517103005_000123.zmp", good);
    auto ok = run_cli({"checksum", path.string()});
    EXPECT_EQ(ok.exit_code, 0) << ok.err;
    EXPECT_EQ(ok.err, "");

    const size_t first = good.find("000001");
    const size_t trailer = good.find("000003|C_SUM");
    for (size_t i = first; i < trailer; ++i) {
        if (good[i] == '\r' || good[i] == '\n') continue;
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] == 'Z' ? 'Y' : bad[i] + 1);
        dir.write("bad.zmp", bad);
        auto r = run_cli({"checksum", (dir.path() / "bad.zmp").string()});
        EXPECT_EQ(r.exit_code, 1) << "byte " << i;
        EXPECT_NE(r.err.find("fails"), std::string::npos) << r.err;
    }
}

TEST(checksum_cli, missing_files_and_bad_usage) {
    orb::test::temp_dir dir;
    auto missing = run_cli({"checksum", (dir.path() / "none.zmp").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("none.zmp"), std::string::npos) << missing.err;

    auto folder = run_cli({"checksum", dir.str()});
    EXPECT_EQ(folder.exit_code, 1);
    EXPECT_FALSE(folder.err.empty());

    auto no_trailer = run_cli({"checksum", dir.write("t.txt", "000001|X\r\n").string()});
    EXPECT_EQ(no_trailer.exit_code, 1);
    EXPECT_NE(no_trailer.err.find("C_SUM="), std::string::npos) << no_trailer.err;

    EXPECT_EQ(run_cli({"checksum"}).exit_code, 2);
    EXPECT_EQ(run_cli({"checksum", "a", "b"}).exit_code, 2);
}

}  // namespace
