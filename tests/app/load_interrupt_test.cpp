// A bulk load into an empty list killed at random moments: before its first
// batch, during the batches and while it builds the indexes. Whatever the
// moment, the next open of the list has every tag's index again (built
// before the list is used) and a prefix search goes through the index.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/cli_process.h"
#include "support/price_list_file.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using orb::test::run_cli_in;
using orb::test::temp_dir;
using clock_type = std::chrono::steady_clock;

constexpr int k_records = 60000;  // above the bulk-load threshold (50,000)
const char* const k_sorting = "S O R TO W A N I E";

struct load_folder {
    temp_dir start, data;
    orb::test::cli_result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args);
    }
    std::string sql(const std::string& statement) {
        auto r = cli({"sql", statement});
        EXPECT_EQ(r.exit_code, 0) << statement << ": " << r.err;
        return r.out;
    }
    // Starts the import of list 2; the stderr file is returned in err.
    pid_t start_import(std::string& err) {
        err = start.str() + "/import.err";
        return orb::test::start_cli({"--data", data.str(), "--yes", "import", "2"},
                                    start.str() + "/import.out", err);
    }
};

// When the import's standard error first showed text, from its start.
struct phases {
    clock_type::duration batches{}, sorting{}, total{};
};

TEST(load_interrupt, a_killed_bulk_load_never_leaves_the_list_without_indexes) {
    load_folder f;
    ASSERT_EQ(f.cli({"verify"}).exit_code, 0);
    fs::create_directories(f.data.path() / "cenniki");
    std::ofstream(f.data.path() / "cenniki" / "lista.txt", std::ios::binary)
        << orb::test::price_list_file('V', k_records);
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"cen_src2", f.data.str() + "/cenniki"}, {"cen_plk2", "lista.txt"}, {"cen_frm2", "V"}})
        ASSERT_EQ(f.cli({"set", name, value}).exit_code, 0);
    const std::string indexes =
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CENY_VL' ORDER BY 1";
    const std::string both = "name\nCENY_VL#ceny_vl1\nCENY_VL#ceny_vl2\n";
    ASSERT_EQ(f.sql(indexes), both);

    // One whole load, watched, for the moments its phases begin.
    phases p;
    {
        std::string err;
        const auto t0 = clock_type::now();
        const pid_t pid = f.start_import(err);
        int status = -1;
        for (;;) {
            int ws = 0;
            if (waitpid(pid, &ws, WNOHANG) == pid) {
                status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
                break;
            }
            const std::string text = temp_dir::read(err);
            const auto now = clock_type::now() - t0;
            // The progress counts down from the staged records once the
            // batches run; the sorting text begins the index builds.
            if (p.batches == clock_type::duration{} && text.find("59,000") != std::string::npos)
                p.batches = now;
            if (p.sorting == clock_type::duration{} && text.find(k_sorting) != std::string::npos)
                p.sorting = now;
            std::this_thread::sleep_for(2ms);
        }
        p.total = clock_type::now() - t0;
        ASSERT_EQ(status, 0) << temp_dir::read(err);
        ASSERT_GT(p.sorting.count(), 0) << "the load built no indexes at its end";
        ASSERT_EQ(f.sql(indexes), both);
    }

    // Random moments in each phase, the same every run. A kill waits for the
    // text that begins its phase and then for a part of the phase's measured
    // length, so it lands in that phase however loaded the machine is.
    std::mt19937 rng(24);
    struct kill_at {
        const char* phase;
        std::string begins;  // empty: the start of the process
        clock_type::duration after;
    };
    auto within = [&](clock_type::duration length) {
        std::uniform_int_distribution<long long> d(0, std::max<long long>(0, length.count() / 2));
        return clock_type::duration(d(rng));
    };
    std::vector<kill_at> kills;
    for (int i = 0; i < 2; ++i) kills.push_back({"before the batches", "", within(p.batches)});
    for (int i = 0; i < 3; ++i)
        kills.push_back({"during the batches", "59,000", within(p.sorting - p.batches)});
    for (int i = 0; i < 3; ++i)
        kills.push_back({"during the index builds", k_sorting, within(p.total - p.sorting)});

    int killed_in_sorting = 0, rebuilt_on_open = 0;
    for (const auto& [phase, begins, after] : kills) {
        SCOPED_TRACE(
            std::string(phase) + ", " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(after).count()) +
            " ms in");
        // An empty list again, so the next import is a held bulk load.
        f.sql("DELETE FROM CENY_VL");
        ASSERT_EQ(f.sql("SELECT count(*) FROM CENY_VL"), "count(*)\n0\n");
        std::string err;
        const pid_t pid = f.start_import(err);
        bool running = true;
        while (!begins.empty() && temp_dir::read(err).find(begins) == std::string::npos) {
            int ws = 0;
            if (waitpid(pid, &ws, WNOHANG) == pid) {
                running = false;
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
        if (running) {
            std::this_thread::sleep_for(after);
            kill(pid, SIGKILL);
            orb::test::wait_cli(pid);
        }
        if (temp_dir::read(err).find(k_sorting) != std::string::npos) ++killed_in_sorting;

        // The next open of the list (tables opens every table) builds what
        // the kill left missing.
        auto open = f.cli({"tables"});
        ASSERT_EQ(open.exit_code, 0) << open.err;
        if (open.err.find(k_sorting) != std::string::npos) ++rebuilt_on_open;
        EXPECT_EQ(f.sql(indexes), both);
        EXPECT_EQ(f.sql("SELECT count(*) FROM _orb_suspended"), "count(*)\n0\n");
        // A prefix search is an index range again, not a scan of the list.
        const std::string plan = f.sql(
            "EXPLAIN QUERY PLAN SELECT recno FROM CENY_VL WHERE \"_k_ceny_vl1\" >= 'K00012' "
            "AND \"_k_ceny_vl1\" < 'K00013' ORDER BY \"_k_ceny_vl1\", recno LIMIT 40");
        EXPECT_NE(plan.find("INDEX CENY_VL#ceny_vl1 (_k_ceny_vl1>? AND _k_ceny_vl1<?)"),
                  std::string::npos)
            << plan;
    }
    EXPECT_GT(killed_in_sorting, 0) << "no kill landed while the indexes were built";
    // Kills in the batches leave the indexes dropped: the open built them.
    EXPECT_GT(rebuilt_on_open, 0);
}

}  // namespace
