// Search-as-you-type on a 1,000,000-item basic list: the price-list screen's
// incremental search finds the typed prefix, the grid model places its rows
// around the found item and the grid's first screen of rows (40 rows, every
// column, with the substitute colours) is read, against a bare SQLite prefix
// probe plus a bare 40-row keyset fetch on the same container. Both sides run
// alternately over the same prefixes (a code typed one character at a time).
// The last line is "search: ratio X (goal <= 3)", X the ratio of the p99s.
#include <sqlite3.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "pricelist/screen/list_switch.h"
#include "pricelist/screen/search.h"
#include "pricelist/ui/list_model.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/key_expr.h"
#include "support/basic_list.h"
#include "support/price_run.h"
#include "support/sqlite_row.h"
#include "support/timing.h"

namespace {

using namespace orb;
using bench::time_us;

constexpr int grid_rows = 40;

std::string ident(const std::string& n) {
    return "\"" + n + "\"";
}

// The bare side: the same two statements a hand-written grid would run.
struct bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* seek = nullptr;
    sqlite3_stmt* after = nullptr;

    explicit bare(const std::string& path) {
        const auto def = *store::find_table("CENY_XX");
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        store::register_key_functions(db);
        std::string cols = "recno, _deleted";
        for (const auto& f : def.fields) cols += ", " + ident(f.name);
        const std::string key = ident("_k_" + def.tags[0].name);
        const std::string from = " FROM " + ident(def.name);
        prepare(seek, "SELECT " + cols + ", " + key + from + " WHERE " + key +
                          " >= ?1 AND _deleted = 0 ORDER BY " + key + ", recno LIMIT 1");
        prepare(after, "SELECT " + cols + ", " + key + from + " WHERE (" + key +
                           ", recno) >= (?1, ?2) AND _deleted = 0 ORDER BY " + key +
                           ", recno LIMIT " + std::to_string(grid_rows));
    }
    ~bare() {
        sqlite3_finalize(seek);
        sqlite3_finalize(after);
        sqlite3_close(db);
    }
    void prepare(sqlite3_stmt*& s, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "bench_search: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
    }
    // The prefix probe and the 40 rows from the found key on.
    int probe_and_fetch(const std::string& prefix) {
        sqlite3_reset(seek);
        sqlite3_bind_text(seek, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
        if (sqlite3_step(seek) != SQLITE_ROW) return 0;
        bench::read_row(seek);
        const int last = sqlite3_column_count(seek) - 1;
        const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(seek, last)));
        const int64_t recno = sqlite3_column_int64(seek, 0);
        sqlite3_reset(after);
        sqlite3_bind_text(after, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(after, 2, recno);
        int n = 0;
        while (sqlite3_step(after) == SQLITE_ROW) {
            bench::read_row(after);
            ++n;
        }
        return n;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* env_items = std::getenv("ORB_BENCH_ITEMS");
    const int items = env_items ? std::atoi(env_items) : 1'000'000;
    const std::string dir = bench::make_temp_dir("search");
    const double fill_s = time_us([&] { bench::make_basic_list(dir, items); }) / 1e6;
    std::printf("generated %d items in %.1f s\n", items, fill_s);

    bench::price_run run(dir);
    if (!store::open_dbc(run.ctx, "CEN", "ZAMIEN", "S", "ZMM")) {
        std::fprintf(stderr, "bench_search: cannot open ZAMIEN\n");
        return 1;
    }
    const pricelist::list_state s = pricelist::list_switch(run.ctx, 0);
    store::table* t = run.ctx.areas.at(pricelist::cen_zew_alias);
    if (s.outcome != pricelist::switch_outcome::shown || !t) {
        std::fprintf(stderr, "bench_search: the basic list did not open: %s\n",
                     run.note.last.c_str());
        return 1;
    }
    pricelist::ui::list_model model;
    model.bind(t, s.type, s.rate.currency, run.ctx.areas.at("ZMM"));
    bare b(store::database::container_path(dir, "CEN"));

    // Prefixes as typed: the first 1..7 characters of random items' codes.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(1, items);
    std::vector<std::string> prefixes;
    for (int k = 0; k < 400; ++k) {
        const std::string code = bench::item_code(pick(rng));
        for (size_t len = 1; len <= 7; ++len) prefixes.push_back(code.substr(0, len));
    }

    const int columns = model.columnCount();
    size_t shown = 0;
    auto engine = [&](const std::string& p) {
        const pricelist::search_result r = pricelist::incremental_search(*t, p);
        if (r.found == pricelist::search_found::neither) return;
        const int row = model.show_current();
        for (int i = row; i < row + grid_rows && i < model.rowCount(); ++i) {
            for (int c = 0; c < columns; ++c)
                shown += static_cast<size_t>(model.data(model.index(i, c)).toString().size());
            shown += model.data(model.index(i, 0), Qt::BackgroundRole).isValid() ? 1 : 0;
        }
    };
    int bare_rows = 0;
    for (size_t k = 0; k < 200; ++k) {  // warm both sides up
        engine(prefixes[k]);
        bare_rows += b.probe_and_fetch(prefixes[k]);
    }
    std::vector<double> te, tb;
    for (const auto& p : prefixes) {
        te.push_back(time_us([&] { engine(p); }));
        tb.push_back(time_us([&] { bare_rows += b.probe_and_fetch(p); }));
    }
    const double e50 = bench::percentile(te, 0.5), e99 = bench::percentile(te, 0.99);
    const double b50 = bench::percentile(tb, 0.5), b99 = bench::percentile(tb, 0.99);
    std::printf("prefixes: %zu, shown characters %zu, bare rows %d\n", prefixes.size(), shown,
                bare_rows);
    std::printf("search + grid rows:   p50 %8.1f us  p99 %8.1f us\n", e50, e99);
    std::printf("bare probe + 40 rows: p50 %8.1f us  p99 %8.1f us\n", b50, b99);
    std::printf("rows read by the model: %lld in %d windows; rss %ld kB\n",
                static_cast<long long>(model.rows_read()), model.windows_read(), bench::rss_kb());
    model.clear();
    run.ctx.areas.close_all();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("search: ratio %.2f (goal <= 3)\n", b99 > 0 ? e99 / b99 : 0.0);
    return 0;
}
