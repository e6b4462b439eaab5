// orb-tarif-cli verify, run as a process: exit status, the container it
// leaves, VERSION.MEM, and the refusal while another copy holds the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli_process.h"
#include "common/error_sink.h"
#include "store/database.h"
#include "support/store_snapshot.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli;

TEST(verify_cli, builds_the_container_and_a_second_run_changes_nothing) {
    orb::test::temp_dir dir;
    auto first = run_cli({"--data", dir.str(), "verify"});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_TRUE(fs::exists(dir.path() / "CEN.db"));
    const std::string version = orb::test::temp_dir::read(dir.path() / "VERSION.MEM");
    EXPECT_NE(version.find("v.1.14"), std::string::npos) << version;
    EXPECT_NE(version.find("2012.06.28"), std::string::npos) << version;
    EXPECT_NE(first.err.find("Testowanie systemu... C Z E K A J..."), std::string::npos);

    orb::null_error_sink errors;
    std::string before;
    {
        auto db = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                       orb::store::access::shared, false, errors);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->table_names().size(), 30u);
        before = orb::test::snapshot(*db);
    }
    auto second = run_cli({"--data", dir.str(), "verify"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    auto db = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                   orb::store::access::shared, false, errors);
    ASSERT_TRUE(db);
    EXPECT_EQ(orb::test::snapshot(*db), before);
}

TEST(verify_cli, refuses_while_another_copy_holds_the_data) {
    orb::test::temp_dir dir;
    ASSERT_EQ(run_cli({"--data", dir.str(), "verify"}).exit_code, 0);
    orb::null_error_sink errors;
    auto other = orb::store::database::open_container(dir.str() + "/", "CEN",
                                                      orb::store::access::shared, false, errors);
    ASSERT_TRUE(other);
    auto o = run_cli({"--data", dir.str(), "verify"});
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_NE(o.err.find("Nic z tego... | Weryfikacja struktury wymaga wyłącznego dostępu"),
              std::string::npos)
        << o.err;
}

// The container of a verified folder gone or emptied (a failed copy, a disk
// error): verification warns that the data may be lost and asks before it
// makes a new, empty container; --yes confirms it without a user.
TEST(verify_cli, asks_before_replacing_the_lost_container_of_a_verified_folder) {
    const struct {
        const char* what;
        void (*apply)(const fs::path&);
    } cases[] = {
        {"empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"missing", [](const fs::path& p) { fs::remove(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orb::test::temp_dir dir;
        ASSERT_EQ(run_cli({"--data", dir.str(), "verify"}).exit_code, 0);
        const fs::path file = dir.path() / "CEN.db";
        c.apply(file);
        const bool existed = fs::exists(file);

        auto refused = run_cli({"--data", dir.str(), "verify"});
        EXPECT_EQ(refused.exit_code, 1) << refused.err;
        EXPECT_NE(refused.err.find("UWAGA | Brak kontenera danych CEN.db albo plik jest pusty"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(fs::file_size(file), 0u);
        }
        // Nothing takes the empty file for a container either.
        auto tables = run_cli({"--data", dir.str(), "tables"});
        EXPECT_EQ(tables.exit_code, 1) << tables.out;
        EXPECT_EQ(tables.out, "");

        auto confirmed = run_cli({"--data", dir.str(), "--yes", "verify"});
        EXPECT_EQ(confirmed.exit_code, 0) << confirmed.err;
        EXPECT_NE(confirmed.err.find("UWAGA | Brak kontenera danych"), std::string::npos);
        tables = run_cli({"--data", dir.str(), "tables"});
        EXPECT_EQ(tables.exit_code, 0) << tables.err;
        EXPECT_EQ(std::count(tables.out.begin(), tables.out.end(), '\n'), 30) << tables.out;
    }
}

TEST(verify_cli, takes_no_arguments) {
    orb::test::temp_dir dir;
    EXPECT_EQ(run_cli({"--data", dir.str(), "verify", "extra"}).exit_code, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "CEN.db"));
}

}  // namespace
