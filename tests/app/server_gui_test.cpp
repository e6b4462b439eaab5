// Two workstations on one PostgreSQL server, as real processes: a data
// folder moved onto the test's own server with migrate (workstation A) and a
// second folder that only names the same server (workstation B). The desktop
// program runs on A (offscreen, its real event loop, driven by a key script
// whose trace tells what it showed); the command line and another copy of
// the store run on B.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/cli_process.h"
#include "app/gui_process.h"
#include "app/start_folder.h"
#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/exclusive_holder.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

// How long a road may take before the test calls it hanging (parallel test
// runs under the sanitizers make everything slower).
constexpr int end_limit_ms = 60000;

// The pictures the program saves on the script's "#NAME" go where the
// window tests keep theirs.
std::string shots_dir() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / ".." / "screenshots")
        .lexically_normal()
        .string();
}

struct server_gui : ::testing::Test {
    temp_dir a, b;
    std::string server;

    void SetUp() override {
        std::string why;
        server = fresh_pg_schema(&why);
        if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
        // Workstation A: a folder the program starts in, its basic list of a
        // thousand items with Polish names, moved onto the server.
        make_start_folder(a.str(), true);
        if (HasFatalFailure()) return;
        const cli_result fill = run_cli_in(
            a.str(), {"--data", a.str(), "sql",
                      "INSERT INTO CENY_XX (KOD_PROD, NAZWA, CENA, INDEKS) WITH RECURSIVE "
                      "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                      "SELECT printf('K%05d', i), CASE i % 3 WHEN 0 THEN 'Łożysko koła ' "
                      "WHEN 1 THEN 'Świeca żarowa ' ELSE 'Zderzak przód ' END || i, i, i "
                      "FROM n"});
        ASSERT_EQ(fill.exit_code, 0) << fill.err;
        const cli_result moved =
            run_cli_in(a.str(), {"--data", a.str(), "migrate", "--to", server});
        ASSERT_EQ(moved.exit_code, 0) << moved.err;
        // Workstation B: the same settings and profile, no container of its
        // own; CEN.server names the server.
        for (const auto& e : fs::directory_iterator(a.path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("CEN.db") || name == "CEN.locks") continue;
            fs::copy(e.path(), b.path() / name, fs::copy_options::recursive);
        }
        ASSERT_EQ(temp_dir::read(b.path() / "CEN.server"), server + "\n");
        ASSERT_FALSE(fs::exists(b.path() / "CEN.db"));
    }

    cli_result on_b(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", b.str()};
        all.insert(all.end(), args.begin(), args.end());
        return run_cli_in(b.str(), all);
    }
    std::string err_file() const { return a.str() + "/gui.err"; }
    bool traced(const std::string& what) const {
        return temp_dir::read(err_file()).find(what) != std::string::npos;
    }
};

TEST_F(server_gui, an_order_made_on_one_workstation_is_seen_on_the_other_and_locks_hold_between) {
    // A clerk searches by a code prefix, then by a name typed in lower case
    // with Polish letters, adds the item found twice to the order and
    // registers it; then searches on (the trace's "=Łoż" says when) and stays
    // in the price list while workstation B looks, and ends the program.
    const char* keys = LOGIN_ADM
        " @cen_zew =K0015 Ctrl+A =świeca Space =żarowa Space =97 ~300 #server_cen_zew_search"
        " Down Return ?Dodaj =2 Return ~300 @cen_zew Alt+B ?Bieżące !Zarejestruj ~300"
        " #server_zam_akt Escape ~300 @cen_zew Ctrl+A =Łoż ~15000 @main Alt+K Alt+Z";
    const auto started = std::chrono::steady_clock::now();
    gui_process gui(
        a.str(), {},
        {{"ORB_TEST_KEYS", keys}, {"ORB_TEST_KEYS_TRACE", "1"}, {"ORB_TEST_SHOTS", shots_dir()}},
        err_file());
    ASSERT_TRUE(wait_for([&] { return traced("key =Łoż ") || !gui.running(); }, end_limit_ms))
        << temp_dir::read(err_file());
    ASSERT_TRUE(gui.running()) << "ended early: " << gui.status << "\n"
                               << temp_dir::read(err_file());

    // B sees the registered order on the server while A still runs.
    const cli_result part = on_b({"list", "ZAM_PART", "--fields", "KOD_PROD,NAZWA,ILOSC,NUM_EWID"});
    EXPECT_EQ(part.exit_code, 0) << part.err;
    EXPECT_EQ(part.out, "KOD_PROD\tNAZWA\tILOSC\tNUM_EWID\nK00097\tŚwieca żarowa 97\t2.00\t1\n");
    const cli_result arch = on_b({"list", "ZAM_ARCH", "--fields", "NUM_EWID,WARTOSC"});
    EXPECT_EQ(arch.exit_code, 0) << arch.err;
    EXPECT_EQ(arch.out, "NUM_EWID\tWARTOSC\n1\t194.00\n");

    // The verification on B needs the data to itself: the program on A,
    // which has them open, keeps it out with the usual notice.
    const cli_result busy = on_b({"verify"});
    EXPECT_EQ(busy.exit_code, 1) << busy.err;
    EXPECT_NE(busy.err.find("Nic z tego... | Weryfikacja struktury wymaga wyłącznego dostępu do "
                            "danych, a folder danych jest używany przez inną kopię programu."),
              std::string::npos)
        << busy.err;
    EXPECT_TRUE(gui.running()) << "B's checks came after A had ended: the pause is too short";

    ASSERT_TRUE(gui.ends_within(end_limit_ms)) << "still running";
    EXPECT_EQ(gui.status, 0) << temp_dir::read(err_file());
    // A's end let go of everything it held on the server.
    const cli_result free = on_b({"verify"});
    EXPECT_EQ(free.exit_code, 0) << free.err;
    std::printf("  order road and locks: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

TEST_F(server_gui, a_list_held_exclusively_on_the_other_workstation_keeps_the_program_out) {
    exclusive_holder holder(b.str() + "/", "CENY_XX");
    ASSERT_TRUE(holder.held);
    const auto started = std::chrono::steady_clock::now();
    gui_process gui(a.str(), {},
                    {{"ORB_TEST_KEYS",
                      "@main Alt+S Alt+S ?Podaj =ADM Tab =ADMIN1 Tab ? ~100 "
                      "#server_list_held Return ? Return ? Return ?Nic Return "
                      "?W Escape ~500 @main Alt+K Alt+Z"},
                     {"ORB_TEST_KEYS_TRACE", "1"},
                     {"ORB_TEST_SHOTS", shots_dir()}},
                    err_file());
    ASSERT_TRUE(gui.ends_within(end_limit_ms)) << "still running\n" << temp_dir::read(err_file());
    EXPECT_EQ(gui.status, 0) << temp_dir::read(err_file());
    const std::string said = temp_dir::read(err_file());
    // The handler's notice for a table another copy holds, on each of the
    // opening's attempts, then the screen's own word that the list is not
    // there.
    EXPECT_NE(said.find("modal QMessageBox \"Przykro mi...\"\n  text \"Niestety nie udało się, "
                        "spróbuj ponownie za kilka sekund...\""),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("text \"Nie mogę otworzyć pliku z cennikiem dostawcy\""), std::string::npos)
        << said;
    std::printf("  list held elsewhere: %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    EXPECT_EQ(holder.let_go(), 0);
    // Nothing of the list was changed by the refused copy.
    const cli_result count = on_b({"sql", "SELECT count(*) FROM ceny_xx"});
    EXPECT_EQ(count.exit_code, 0) << count.err;
    EXPECT_NE(count.out.find("1000"), std::string::npos) << count.out;
}

}  // namespace
}  // namespace orb::test
