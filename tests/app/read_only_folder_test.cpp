// A data folder that cannot be written (a read-only mount or share; here a
// folder and files without write permission, read by an unprivileged user
// when the tests run as root, for whom permissions do not count): the
// reading commands work on it, every writing command is refused with the
// one reason, and nothing in the folder changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/cli_process.h"

namespace {

namespace fs = std::filesystem;
using orb::test::run_cli_in;
using orb::test::temp_dir;

// orb-tarif-cli ARGS in start, as the user nobody when this process is root.
orb::test::cli_result run_unprivileged(const temp_dir& io, const std::string& start,
                                       const std::vector<std::string>& args) {
    const std::string out = io.str() + "/ro.out", err = io.str() + "/ro.err";
    orb::test::cli_result r;
    r.exit_code = orb::test::wait_cli(orb::test::start_cli(args, out, err, start, true));
    r.out = temp_dir::read(out);
    r.err = temp_dir::read(err);
    return r;
}

// Takes write permission away from the folder and everything in it (or
// gives it back).
void set_writable(const fs::path& dir, bool writable) {
    const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const auto write = writable ? fs::perms::owner_write : fs::perms::none;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        fs::permissions(e.path(), read | write | (e.is_directory() ? exec : fs::perms::none),
                        fs::perm_options::replace);
    fs::permissions(dir, read | write | exec, fs::perm_options::replace);
}

TEST(read_only_folder, reads_work_and_writes_are_refused_with_one_reason) {
    temp_dir start, data, io;
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    };
    ASSERT_EQ(cli({"verify"}).exit_code, 0);
    fs::create_directories(data.path() / "cenniki");
    fs::copy_file(orb::test::fixture("import/cennik_d.txt"), data.path() / "cenniki/cennik_d.txt");
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"cen_src2", data.str() + "/cenniki"},
                                                          {"cen_plk2", "cennik_d.txt"},
                                                          {"cen_frm2", "D"}})
        ASSERT_EQ(cli({"set", name, value}).exit_code, 0);
    ASSERT_EQ(cli({"--yes", "import", "2"}).exit_code, 0);
    fs::copy_file(orb::test::fixture("dbf/php-xbase/dBaseIII_nomemo.dbf"),
                  data.path() / "stara.dbf");
    ASSERT_FALSE(fs::exists(data.path() / "CEN.db-wal"));
    const std::string listing = "KOD_PROD\nB12345\nD-SHORT\nM123\nQ123\n";
    ASSERT_EQ(cli({"list", "CENY_DB", "--order", "1", "--fields", "KOD_PROD"}).out, listing);

    fs::permissions(start.path(), fs::perms::all, fs::perm_options::replace);
    set_writable(data.path(), false);
    auto as_user = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_unprivileged(io, start.str(), args);
    };
    const std::string reason = "Folder danych jest tylko do odczytu...";

    struct reading {
        std::vector<std::string> args;
        std::string out;  // expected standard output, or a part of it after "~"
    };
    const reading reads[] = {
        {{"list", "CENY_DB", "--order", "1", "--fields", "KOD_PROD"}, listing},
        {{"sql", "SELECT count(*) FROM CENY_DB"}, "count(*)\n4\n"},
        {{"get", "cen_frm2"}, "D\n"},
        {{"tables"}, "~CENY_DB\t28\t206\t4\tceny_db1,ceny_db2\n"},
        {{"dbf-dump", data.str() + "/stara.dbf"}, "~\n"},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.args[0]);
        auto r = as_user(c.args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        if (c.out.rfind("~", 0) == 0) {
            EXPECT_NE(r.out.find(c.out.substr(1)), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_EQ(r.err.find("no usable container"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(reason), std::string::npos) << r.err;
    }

    const std::vector<std::string> writes[] = {
        {"verify"},
        {"--yes", "import", "2"},
        {"set", "cen_frm2", "V"},
        {"sql", "DELETE FROM CENY_DB"},
        {"append", "CENY_DB", "KOD_PROD=X1"},
    };
    for (const auto& args : writes) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        auto r = as_user(args);
        EXPECT_EQ(r.exit_code, 1) << r.err;
        const auto at = r.err.find(reason);
        EXPECT_NE(at, std::string::npos) << r.err;
        if (at != std::string::npos) {
            EXPECT_EQ(r.err.find(reason, at + 1), std::string::npos) << r.err;
        }
    }

    set_writable(data.path(), true);
    EXPECT_EQ(cli({"list", "CENY_DB", "--order", "1", "--fields", "KOD_PROD"}).out, listing);
    EXPECT_EQ(cli({"get", "cen_frm2"}).out, "D\n");
}

}  // namespace
