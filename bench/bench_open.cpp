// Opening the basic list as the price-list screen does: the list switch
// (settings, rate, the list table under CEN_ZEW, the update files) and
// binding the grid model, on a 1,000,000-item list and on an empty one,
// alternately, in one run. The grid's first paint (40 rows, every column,
// with the substitute colours) is timed apart and printed beside it, with
// the ratio of opening and painting together: an empty list has no rows to
// paint, so that figure compares a screen of rows with none. The resident memory is printed after
// the empty list opened, after the large one opened, and after many openings and jumps through it,
// to show it does not grow with the list. The last line is "open: ratio X (goal <= 2)", X the ratio
// of the medians of opening.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pricelist/list_switch.h"
#include "pricelist/ui/list_model.h"
#include "store/access.h"
#include "support/basic_list.h"
#include "support/price_run.h"

namespace {

using namespace orb;
using clock_type = std::chrono::steady_clock;

constexpr int grid_rows = 40;

double time_us(const std::function<void()>& f) {
    const auto a = clock_type::now();
    f();
    return std::chrono::duration<double, std::micro>(clock_type::now() - a).count();
}

// One data folder with the screen's run context and its grid model.
struct screen {
    bench::price_run run;
    pricelist::list_model model;
    size_t shown = 0;

    explicit screen(const std::string& dir) : run(dir) {
        if (!store::open_dbc(run.ctx, "CEN", "ZAMIEN", "S", "ZMM")) {
            std::fprintf(stderr, "bench_open: cannot open ZAMIEN\n");
            std::exit(1);
        }
    }
    // Closes the list as leaving the screen does, then opens it again.
    void open() {
        model.clear();
        run.ctx.areas.close(pricelist::cen_zew_alias);
        const pricelist::list_state s = pricelist::list_switch(run.ctx, 0);
        store::table* t = run.ctx.areas.at(pricelist::cen_zew_alias);
        if (s.outcome != pricelist::switch_outcome::shown || !t) {
            std::fprintf(stderr, "bench_open: the list did not open: %s\n", run.note.last.c_str());
            std::exit(1);
        }
        model.bind(t, s.type, s.rate.currency, run.ctx.areas.at("ZMM"));
    }
    // The grid's first paint: its first screen of rows.
    void paint() {
        const int columns = model.columnCount();
        for (int i = 0; i < grid_rows && i < model.rowCount(); ++i) {
            for (int c = 0; c < columns; ++c)
                shown += static_cast<size_t>(model.data(model.index(i, c)).toString().size());
            shown += model.data(model.index(i, 0), Qt::BackgroundRole).isValid() ? 1 : 0;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* env_items = std::getenv("ORB_BENCH_ITEMS");
    const int items = env_items ? std::atoi(env_items) : 1'000'000;
    const std::string big_dir = bench::make_temp_dir("open_big");
    const std::string empty_dir = bench::make_temp_dir("open_empty");
    const double fill_s = time_us([&] { bench::make_basic_list(big_dir, items); }) / 1e6;
    bench::make_basic_list(empty_dir, 0);
    std::printf("generated %d items in %.1f s\n", items, fill_s);

    const long rss_start = bench::rss_kb();
    screen empty(empty_dir);
    empty.open();
    empty.paint();
    const long rss_empty = bench::rss_kb();
    screen big(big_dir);
    big.open();
    big.paint();
    const long rss_big = bench::rss_kb();

    for (int k = 0; k < 20; ++k) {  // warm both sides up
        empty.open();
        empty.paint();
        big.open();
        big.paint();
    }
    std::vector<double> te, tb, pe, pb;
    for (int k = 0; k < 300; ++k) {
        te.push_back(time_us([&] { empty.open(); }));
        pe.push_back(time_us([&] { empty.paint(); }));
        tb.push_back(time_us([&] { big.open(); }));
        pb.push_back(time_us([&] { big.paint(); }));
    }
    // Jumps through the large list, as dragging the scroll bar does.
    const int rows = big.model.rowCount();
    for (int k = 1; k <= 2000; ++k) {
        const int r = static_cast<int>((static_cast<long long>(k) * 7919) % rows);
        big.shown += static_cast<size_t>(big.model.data(big.model.index(r, 0)).toString().size());
    }
    const long rss_after = bench::rss_kb();

    const double e50 = bench::percentile(te, 0.5), e99 = bench::percentile(te, 0.99);
    const double b50 = bench::percentile(tb, 0.5), b99 = bench::percentile(tb, 0.99);
    std::printf("shown characters: %zu / %zu; grid rows: %d (empty: %d)\n", big.shown, empty.shown,
                rows, empty.model.rowCount());
    const double pe50 = bench::percentile(pe, 0.5), pb50 = bench::percentile(pb, 0.5);
    std::printf("open empty list:     p50 %8.1f us  p99 %8.1f us; first screen p50 %8.1f us\n", e50,
                e99, pe50);
    std::printf("open %d items: p50 %8.1f us  p99 %8.1f us; first screen p50 %8.1f us\n", items,
                b50, b99, pb50);
    std::printf("open with the first screen of rows: ratio %.2f\n",
                e50 + pe50 > 0 ? (b50 + pb50) / (e50 + pe50) : 0.0);
    std::printf(
        "rss: start %ld kB, empty list open %ld kB, large list open %ld kB, "
        "after 320 openings and 2000 jumps %ld kB\n",
        rss_start, rss_empty, rss_big, rss_after);
    std::printf("rows held by the model: %d; rows read %lld\n", big.model.held_rows(),
                static_cast<long long>(big.model.rows_read()));
    empty.model.clear();
    big.model.clear();
    empty.run.ctx.areas.close_all();
    big.run.ctx.areas.close_all();
    std::error_code ec;
    std::filesystem::remove_all(big_dir, ec);
    std::filesystem::remove_all(empty_dir, ec);
    std::printf("open: ratio %.2f (goal <= 2)\n", e50 > 0 ? b50 / e50 : 0.0);
    return 0;
}
