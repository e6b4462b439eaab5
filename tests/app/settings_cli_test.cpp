// orb-tarif-cli get and set, run as processes on a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/cli_process.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

struct folders {
    temp_dir start, data;
    orb::test::cli_result cli(std::vector<std::string> args, bool with_data = true) {
        if (with_data) args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
    nlohmann::json file(const char* name) {
        return nlohmann::json::parse(temp_dir::read(data.path() / name));
    }
};

TEST(settings_cli, a_text_keeps_its_trailing_blanks_and_the_group_is_saved_whole) {
    folders f;
    auto set = f.cli({"set", "cen_naz1", "Cennik A  "});
    ASSERT_EQ(set.exit_code, 0) << set.err;
    auto get = f.cli({"get", "cen_naz1"});
    ASSERT_EQ(get.exit_code, 0) << get.err;
    EXPECT_EQ(get.out, "Cennik A  \n");

    auto cen = f.file("CEN_ZEW.MEM");
    EXPECT_EQ(cen["cen_naz1"]["value"], "Cennik A  ");
    std::vector<std::string> names;
    for (auto it = cen.begin(); it != cen.end(); ++it) names.push_back(it.key());
    std::vector<std::string> expected = {"cen_naz0", "cen_dst0"};
    for (int i = 1; i <= 4; ++i) {
        for (const char* stem :
             {"cen_naz", "cen_src", "cen_plk", "cen_frm", "cen_wal", "cen_dst", "cen_trg"}) {
            expected.push_back(stem + std::to_string(i));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(cen["cen_naz2"]["value"], "Cennik - 2");
    EXPECT_EQ(cen["cen_wal3"]["value"], "PLN");
}

TEST(settings_cli, values_are_converted_to_the_variables_type) {
    struct c {
        const char* name;
        const char* value;
        int exit_code;
        const char* shown;  // what get prints afterwards
    };
    const c cases[] = {
        {"scr_h", "480", 0, "480\n"},
        {"scr_w", "wide", 1, "750\n"},
        {"cen_dst2", "123456", 0, "123456\n"},
        {"cen_dst2", "1234567", 1, "0\n"},
        {"cen_wal1", "EURO", 1, "PLN\n"},
        {"akt_uday", "2012.06.28", 0, "2012.06.28\n"},
        {"akt_uday", "2012.02.30", 1, "\n"},
        {"akt_uzup", "20120628101500", 0, "20120628101500\n"},
        {"ces_m_2", "Żuk", 0, "Żuk\n"},
        {"ver_nr", "v.1.14", 0, "v.1.14\n"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.name) + " = " + x.value);
        folders f;
        auto set = f.cli({"set", x.name, x.value});
        EXPECT_EQ(set.exit_code, x.exit_code) << set.err;
        if (x.exit_code != 0) {
            EXPECT_NE(set.err.find(x.name), std::string::npos) << set.err;
        }
        auto get = f.cli({"get", x.name});
        EXPECT_EQ(get.exit_code, 0) << get.err;
        EXPECT_EQ(get.out, x.shown);
    }
}

TEST(settings_cli, a_refused_value_leaves_the_file_as_it_was) {
    folders f;
    ASSERT_EQ(f.cli({"set", "scr_h", "480"}).exit_code, 0);
    std::string before = temp_dir::read(f.data.path() / "SCR.MEM");
    EXPECT_EQ(f.cli({"set", "scr_h", "12abc"}).exit_code, 1);
    EXPECT_EQ(temp_dir::read(f.data.path() / "SCR.MEM"), before);
}

TEST(settings_cli, unknown_names_and_bad_usage) {
    folders f;
    struct c {
        std::vector<std::string> args;
        int exit_code;
    };
    const c cases[] = {
        {{"set", "cen_naz9", "x"}, 1}, {{"set", "glob_user_nr", "5"}, 1},
        {{"get", "no_such_name"}, 1},  {{"get"}, 2},
        {{"set", "cen_naz1"}, 2},      {{"set", "cen_naz1", "a", "b"}, 2},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.args[0] + " " + std::to_string(x.args.size()));
        auto r = f.cli(x.args);
        EXPECT_EQ(r.exit_code, x.exit_code) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(settings_cli, the_first_writing_run_creates_only_the_restore_or_create_files) {
    folders f;
    // A reading command creates none of them.
    ASSERT_EQ(f.cli({"get", "scr_h"}).out, "60\n");
    EXPECT_TRUE(fs::is_empty(f.data.path()));
    ASSERT_EQ(f.cli({"set", "ces_m_2", "Syrena"}).exit_code, 0);
    for (const char* file : {"CEN_ZEW.MEM", "WALUTY.MEM", "CES.MEM"}) {
        EXPECT_TRUE(fs::exists(f.data.path() / file)) << file;
    }
    for (const char* file : {"VERSION.MEM", "SCR.MEM", "AKT_UZUP.MEM"}) {
        EXPECT_FALSE(fs::exists(f.data.path() / file)) << file;
    }
    EXPECT_EQ(f.file("CES.MEM")["ces_m_1"]["value"], "Pobieda");
}

TEST(settings_cli, the_version_group_keeps_both_variables) {
    folders f;
    ASSERT_EQ(f.cli({"set", "ver_nr", "v.1.14"}).exit_code, 0);
    ASSERT_EQ(f.cli({"set", "ver_dat", "2012.06.28"}).exit_code, 0);
    auto ver = f.file("VERSION.MEM");
    EXPECT_EQ(ver["ver_nr"]["value"], "v.1.14");
    EXPECT_EQ(ver["ver_dat"]["value"], "2012.06.28");
}

TEST(settings_cli, without_data_the_start_folders_orb_cen_names_the_data_folder) {
    folders f;
    auto none = f.cli({"get", "cen_naz0"}, false);
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_NE(none.err.find("--data"), std::string::npos) << none.err;

    ASSERT_EQ(f.cli({"set", "sys_dir", f.data.str()}).exit_code, 0);
    EXPECT_TRUE(fs::exists(f.start.path() / "ORB_CEN.MEM"));
    ASSERT_EQ(f.cli({"set", "cen_naz0", "Główny"}).exit_code, 0);
    auto got = f.cli({"get", "cen_naz0"}, false);
    EXPECT_EQ(got.exit_code, 0) << got.err;
    EXPECT_EQ(got.out, "Główny\n");
}

TEST(settings_cli, a_missing_data_folder_is_refused) {
    folders f;
    auto r = run_cli_in(f.start.str(), {"--data", f.data.str() + "/nowhere", "get", "scr_h"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos) << r.err;
}

TEST(settings_cli, a_damaged_file_is_reported_once_and_left_until_saved) {
    folders f;
    const std::string damaged = "{\"cen_naz1\": {\"type\": \"text\", \"value\": ";
    f.data.write("CEN_ZEW.MEM", damaged);
    auto get = f.cli({"get", "cen_naz1"});
    EXPECT_EQ(get.exit_code, 0);
    EXPECT_EQ(get.out, "Cennik - 1\n");
    size_t first = get.err.find("CEN_ZEW.MEM");
    ASSERT_NE(first, std::string::npos) << get.err;
    EXPECT_EQ(get.err.find("CEN_ZEW.MEM", first + 1), std::string::npos) << get.err;
    EXPECT_EQ(temp_dir::read(f.data.path() / "CEN_ZEW.MEM"), damaged);
    EXPECT_EQ(f.cli({"get", "wal_k1"}).exit_code, 0);
    EXPECT_EQ(temp_dir::read(f.data.path() / "CEN_ZEW.MEM"), damaged);

    ASSERT_EQ(f.cli({"set", "cen_naz2", "Drugi"}).exit_code, 0);
    auto cen = f.file("CEN_ZEW.MEM");
    EXPECT_EQ(cen["cen_naz2"]["value"], "Drugi");
    EXPECT_EQ(cen["cen_naz1"]["value"], "Cennik - 1");
    auto again = f.cli({"get", "cen_naz2"});
    EXPECT_EQ(again.out, "Drugi\n");
    EXPECT_EQ(again.err, "");
}

}  // namespace
