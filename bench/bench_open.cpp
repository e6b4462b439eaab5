// Opening the basic list as the price-list screen does, on a 1,000,000-item
// list and on an empty one, alternately, in one run.
//
// Two measures are printed. The older one times the list switch (settings,
// rate, the list table under CEN_ZEW, the update files) and binding the grid
// model alone, with the model's first 40 rows read apart; its "first screen"
// ratio compares a screen of rows with an empty list that reads none.
//
// The fair one is opening as the user sees it: the switch, binding, and the
// grid (the screen's own list_grid, offscreen) laid out and
// painted with its first screenful, on both sides: the empty list's grid is
// painted too (its header and empty viewport). The resident memory is
// printed after the empty list opened, after the large one opened, and after
// many openings and jumps through it, to show it does not grow with the
// list. The last line is "open: ratio X (goal <= 2)", X the ratio of the
// medians of the fair measure.
#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pricelist/screen/list_switch.h"
#include "pricelist/ui/list_grid.h"
#include "pricelist/ui/list_model.h"
#include "store/access.h"
#include "support/basic_list.h"
#include "support/price_run.h"
#include "support/timing.h"

namespace {

using namespace orb;
using bench::time_us;

constexpr int grid_rows = 40;

// One data folder with the screen's run context and its grid model.
struct screen {
    bench::price_run run;
    pricelist::ui::list_model model;
    pricelist::ui::list_grid grid;
    size_t shown = 0;
    long long painted_pixels = 0;

    explicit screen(const std::string& dir) : run(dir) {
        if (!store::open_dbc(run.ctx, "CEN", "ZAMIEN", "S", "ZMM")) {
            std::fprintf(stderr, "bench_open: cannot open ZAMIEN\n");
            std::exit(1);
        }
        // The screen's own grid, tall enough for grid_rows rows. It is given
        // the model only for the fair measure, so the older one times the
        // model alone as before.
        const int row_h = grid.row_height();
        grid.resize(1000, grid.horizontalHeader()->sizeHint().height() + row_h * grid_rows + 4);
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
    void attach_grid() { grid.setModel(&model); }
    // What the user sees: the grid laid out (the reset's queued work run)
    // and painted with its first screenful.
    void show_painted() {
        QCoreApplication::processEvents();
        const QPixmap p = grid.grab();
        painted_pixels += static_cast<long long>(p.width()) * p.height();
    }
    // The model's first screen of rows, read as a paint would read them.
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    // The fair measure: open and show the painted grid, both sides.
    empty.attach_grid();
    big.attach_grid();
    empty.open();
    empty.show_painted();
    big.open();
    big.show_painted();
    const long rss_grid = bench::rss_kb();
    for (int k = 0; k < 20; ++k) {
        empty.open();
        empty.show_painted();
        big.open();
        big.show_painted();
    }
    const int64_t read_before = big.model.rows_read();
    std::vector<double> fe, fb;
    for (int k = 0; k < 300; ++k) {
        fe.push_back(time_us([&] {
            empty.open();
            empty.show_painted();
        }));
        fb.push_back(time_us([&] {
            big.open();
            big.show_painted();
        }));
    }
    const double read_per_open = static_cast<double>(big.model.rows_read() - read_before) / 300;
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
    std::printf("switch and bind only: ratio %.2f\n", e50 > 0 ? b50 / e50 : 0.0);
    const double fe50 = bench::percentile(fe, 0.5), fe99 = bench::percentile(fe, 0.99);
    const double fb50 = bench::percentile(fb, 0.5), fb99 = bench::percentile(fb, 0.99);
    std::printf("open and paint the grid, empty list: p50 %8.1f us  p99 %8.1f us\n", fe50, fe99);
    std::printf(
        "open and paint the grid, %d items: p50 %8.1f us  p99 %8.1f us; "
        "rows read per opening %.1f\n",
        items, fb50, fb99, read_per_open);
    std::printf(
        "rss: start %ld kB, empty list open %ld kB, large list open %ld kB, "
        "both grids shown %ld kB, after 642 openings and 2000 jumps %ld kB\n",
        rss_start, rss_empty, rss_big, rss_grid, rss_after);
    std::printf("rows held by the model: %d; rows read %lld\n", big.model.held_rows(),
                static_cast<long long>(big.model.rows_read()));
    empty.model.clear();
    big.model.clear();
    empty.run.ctx.areas.close_all();
    big.run.ctx.areas.close_all();
    std::error_code ec;
    std::filesystem::remove_all(big_dir, ec);
    std::filesystem::remove_all(empty_dir, ec);
    if (empty.painted_pixels == 0 || big.painted_pixels == 0) {
        std::fprintf(stderr, "bench_open: the grid painted nothing\n");
        return 1;
    }
    std::printf("open: ratio %.2f (goal <= 2)\n", fe50 > 0 ? fb50 / fe50 : 0.0);
    return 0;
}
