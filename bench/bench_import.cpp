// The price-list import against its floor, on generated 1,000,000-line "N"
// and "D" files, measured side by side in one run:
//   floor   the same rows inserted by one prepared statement into the same
//           list table (tag keys included), its indexes built after;
//   shell   the sqlite3 program's ".import" of the same rows (TSV) into a
//           bare table;
//   table   what the list table itself costs, whoever fills it: the same
//           rows, already in memory, copied by one INSERT ... SELECT into
//           the list table (its key columns computed, width checks off, as
//           during a held bulk load), its indexes built after;
//   empty   "import cennika" of the file into the empty list;
//   again   the same file imported again (every item exists).
// Last line: "import: ratio X (goal <= 1.5)", X the worst empty/floor ratio.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "common/notifier.h"
#include "pricelist/import/import_cennika.h"
#include "pricelist/import/import_text.h"
#include "shell/context.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/database_impl.h"
#include "support/counting_sink.h"
#include "support/import_files.h"
#include "support/quiet_notifier.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;
using clock_type = std::chrono::steady_clock;
using bench::data_set;

// 1,000,000 unless the first argument gives another count (for profiling).
int lines = 1'000'000;

double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// A fresh data folder with the list table (fields and tags).
std::unique_ptr<store::database> fresh(const std::string& dir, const std::string& table,
                                       error_sink& sink) {
    // Clearing the folder first means leftovers of an earlier run cannot add rows to the measured
    // table.
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto db = store::database::open_container(dir + "/", "CEN", store::access::shared, true, sink);
    for (const char* name : {table.c_str(), "IMP_NISC"}) {
        store::table_def def = *store::find_table(name);
        store::table_def fields = def;
        // The table is created from a copy without tags; the tags are then added one by one from
        // the full definition.
        fields.tags.clear();
        db->create_table(fields);
        for (const auto& tag : def.tags) db->create_tag(name, tag);
        db->set_member(name, true);
    }
    return db;
}

// Binds line x's values to an insert of d's columns in column order.
void bind_row(sqlite3_stmt* st, const data_set& d, int x) {
    // SQLite numbers parameters from 1, hence i + 1. Texts are bound as SQLITE_TRANSIENT because r
    // is destroyed on return, before the caller steps the statement. An empty text is bound as an
    // empty string, not as NULL.
    const auto r = d.row(x);
    for (size_t i = 0; i < r.size(); ++i) {
        if (d.numeric[i])
            sqlite3_bind_double(st, static_cast<int>(i + 1), std::strtod(r[i].c_str(), nullptr));
        else
            sqlite3_bind_text(st, static_cast<int>(i + 1), r[i].data(),
                              static_cast<int>(r[i].size()), SQLITE_TRANSIENT);
    }
}

double floor_seconds(const std::string& dir, const data_set& d, bench::counting_sink& sink) {
    auto db = fresh(dir, d.table, sink);
    sqlite3* h = db->internals().sqlite();
    std::string cols, marks;
    for (size_t i = 0; i < d.columns.size(); ++i) {
        cols += (i ? ", \"" : "\"") + d.columns[i] + "\"";
        marks += i ? ", ?" : "?";
    }
    const auto t0 = clock_type::now();
    db->suspend_tag_indexes(d.table);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "INSERT INTO \"" + d.table + "\"(" + cols + ") VALUES (" + marks + ")";
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (int x = 1; x <= lines; ++x) {
        bind_row(st, d, x);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "floor insert failed: %s\n", sqlite3_errmsg(h));
            break;
        }
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    db->rebuild_tag_indexes(d.table);
    return seconds_since(t0);
}

// The rows go into a temporary table first (not timed); then one statement
// copies them into the list table as a bulk load would write them.
double table_seconds(const std::string& dir, const data_set& d, bench::counting_sink& sink) {
    auto db = fresh(dir, d.table, sink);
    sqlite3* h = db->internals().sqlite();
    std::string cols, marks, defs;
    for (size_t i = 0; i < d.columns.size(); ++i) {
        const std::string c = "\"" + d.columns[i] + "\"";
        cols += (i ? ", " : "") + c;
        marks += i ? ", ?" : "?";
        defs += (i ? ", " : "") + c + (d.numeric[i] ? " REAL" : " TEXT");
    }
    sqlite3_exec(h, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(h, ("CREATE TEMP TABLE src(" + defs + ")").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, ("INSERT INTO temp.src VALUES (" + marks + ")").c_str(), -1, &st,
                       nullptr);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    for (int x = 1; x <= lines; ++x) {
        bind_row(st, d, x);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);

    const auto t0 = clock_type::now();
    db->suspend_tag_indexes(d.table);
    sqlite3_exec(h, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    const std::string copy = "BEGIN; INSERT INTO main.\"" + d.table + "\"(" + cols + ") SELECT " +
                             cols + " FROM temp.src; COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(h, copy.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "table copy failed: %s\n", err ? err : "?");
        sqlite3_free(err);
    }
    sqlite3_exec(h, "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr, nullptr);
    db->rebuild_tag_indexes(d.table);
    return seconds_since(t0);
}

// The time includes starting the command shell and the sqlite3 program, which must be on the PATH.
// Its output is discarded, so the exit code is the only sign of failure.
double shell_seconds(const std::string& dir, const data_set& d) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd =
        "sqlite3 '" + dir + "/bare.db' '.mode tabs' '.import " + d.tsv + " bare' > /dev/null 2>&1";
    const auto t0 = clock_type::now();
    const int rc = std::system(cmd.c_str());
    const double s = seconds_since(t0);
    if (rc != 0) std::fprintf(stderr, "sqlite3 .import failed (%d)\n", rc);
    return s;
}

double import_seconds(const std::string& dir, const data_set& d, bench::counting_sink& sink) {
    bench::quiet_notifier note(nullptr, msg_answer::yes);
    orb::fixed_clock clock(date_time{2026, 3, 14, 12, 0, 0});
    shell::context ctx;
    ctx.sys_dir = dir + "/";
    ctx.note = &note;
    ctx.errors = &sink;
    ctx.clock = &clock;
    ctx.glob_vat_a = 23;
    ctx.settings.set("cen_src1", shell::setting_value::of_text(fs::path(d.file).parent_path()));
    ctx.settings.set("cen_plk1", shell::setting_value::of_text(fs::path(d.file).filename()));
    ctx.settings.set("cen_frm1", shell::setting_value::of_text(d.letter));
    const auto t0 = clock_type::now();
    const bool ok = pricelist::import_cennika(ctx, 1);
    const double s = seconds_since(t0);
    if (!ok) std::fprintf(stderr, "import of %s failed\n", d.letter.c_str());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) lines = std::max(1000, std::atoi(argv[1]));
    std::string base = (fs::temp_directory_path() / "orb_bench_import_XXXXXX").string();
    if (!mkdtemp(base.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    bench::counting_sink sink;
    double worst = 0, worst_again = 0;
    // A second argument "N" or "D" runs that format alone (for profiling).
    const std::string only = argc > 2 ? argv[2] : "";
    for (int which = 0; which < 2; ++which) {
        if (!only.empty() && only != (which == 0 ? "N" : "D")) continue;
        const data_set d = which == 0 ? bench::n_set(base, lines) : bench::d_set(base, lines);
        const double fl = floor_seconds(base + "/floor", d, sink);
        const double sh = shell_seconds(base + "/shell", d);
        const double tb = table_seconds(base + "/table", d, sink);
        { auto db = fresh(base + "/list", d.table, sink); }
        const double empty = import_seconds(base + "/list", d, sink);
        const double again = import_seconds(base + "/list", d, sink);
        std::printf(
            "%s: floor %.2f s, sqlite3 .import %.2f s, import into empty list %.2f s "
            "(%.2f x floor), again %.2f s (%.2f x floor, goal <= 1.0)\n",
            d.letter.c_str(), fl, sh, empty, empty / fl, again, again / fl);
        std::printf("%s: import %s than sqlite3 .import\n", d.letter.c_str(),
                    empty < sh ? "faster" : "NOT faster");
        std::printf(
            "%s: the list table alone (rows in memory, one INSERT ... SELECT, indexes after) "
            "%.2f s = %.2f x sqlite3 .import; import into empty list = %.2f x that\n",
            d.letter.c_str(), tb, tb / sh, empty / tb);
        worst = std::max(worst, empty / fl);
        worst_again = std::max(worst_again, again / fl);
        fs::remove(d.file);
        fs::remove(d.tsv);
        fs::remove_all(base + "/list");
        fs::remove_all(base + "/floor");
        fs::remove_all(base + "/shell");
        fs::remove_all(base + "/table");
    }
    if (sink.count) std::printf("errors reported: %d\n", sink.count);
    fs::remove_all(base);
    std::printf("import again: ratio %.2f (goal <= 1.0)\n", worst_again);
    std::printf("import: ratio %.2f (goal <= 1.5)\n", worst);
    return 0;
}
