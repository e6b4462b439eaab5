// A damaged table met by orb-tarif-cli: the handler ends the run, and the
// repair runs once the command has returned.
#include <gtest/gtest.h>

#include <string>

#include "app/cli_process.h"
#include "support/zam_part_folder.h"

namespace orb::test {
namespace {

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

TEST(napraw_cli, damage_met_by_list_is_repaired_when_the_user_says_yes) {
    data_folder data;
    data.add_many(400);
    data.damage_middle_leaf("ZAM_PART");

    cli_result r = run_cli_in(data.sys_dir, {"--data", data.sys_dir, "--yes", "list", "ZAM_PART"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(count_of(r.err, "Wymagany wyłączny dostęp do bazy danych"), 1u) << r.err;
    EXPECT_NE(r.err.find("Gotowe... | Plik: ZAM_PART.DBF został naprawiony, kopia dostępna jest "
                         "w pliku: ZAM_PART_"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Zamykanie po awarii... | Teraz program zostanie zamknięty - uruchom go "
                         "ponownie..."),
              std::string::npos)
        << r.err;

    // The next run reads the repaired table to its end.
    cli_result again = run_cli_in(data.sys_dir, {"--data", data.sys_dir, "list", "ZAM_PART"});
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_NE(again.out.find("K00400"), std::string::npos);
    EXPECT_NE(again.out.find("AAA-1"), std::string::npos);
    EXPECT_EQ(again.out.find("BBB-2"), std::string::npos);  // deleted before the damage
    auto db = data.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(integrity(*db), "ok;");
}

TEST(napraw_cli, without_yes_the_repair_is_refused_and_the_table_left_as_it_is) {
    data_folder data;
    data.add_many(400);
    data.damage_middle_leaf("ZAM_PART");

    cli_result r = run_cli_in(data.sys_dir, {"--data", data.sys_dir, "list", "ZAM_PART"});
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err.find("Gotowe..."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Zamykanie po awarii..."), std::string::npos) << r.err;
    auto db = data.open();
    ASSERT_TRUE(db);
    EXPECT_NE(integrity(*db), "ok;");
    EXPECT_EQ(db->table_names().size(), 1u);  // no backup was made
}

}  // namespace
}  // namespace orb::test
