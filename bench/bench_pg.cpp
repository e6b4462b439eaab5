// The store on the PostgreSQL engine against libpq and psql by hand, on a
// private server started for the run (as the tests start theirs):
//   search  the price-list's incremental search on a 1,000,000-item basic
//           list through the store (its prefix probe, then 40 rows fetched
//           from the found item), against the same prefix probe and 40-row
//           keyset fetch as prepared libpq statements; the p99s. The grid's
//           whole keystroke (the model placed on the found item with the
//           rows before it and the substitute colours, its 40 rows read) is
//           timed too and printed against the same libpq side;
//   import  "import cennika" of the 1,000,000-line "N" file into the empty
//           list on the server, against psql's \copy of the same rows into
//           the same table, its tag indexes built after.
// Each prints "pg: ratio X (goal <= G)", the worse last. Without the server
// binaries it says so and gives no ratio. ORB_BENCH_PART=search or import
// runs that part alone.
#include <libpq-fe.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "common/notifier.h"
#include "pricelist/import/import_cennika.h"
#include "pricelist/screen/list_switch.h"
#include "pricelist/screen/search.h"
#include "pricelist/ui/list_model.h"
#include "shell/context.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/container_copy.h"
#include "store/database.h"
#include "support/basic_list.h"
#include "support/counting_sink.h"
#include "support/import_files.h"
#include "support/pg_server.h"
#include "support/price_run.h"
#include "support/quiet_notifier.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;
using bench::time_us;

constexpr int grid_rows = 40;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_pg: %s\n", what.c_str());
    std::exit(1);
}

std::string ident(const std::string& n) {
    return "\"" + n + "\"";
}

// A libpq connection of the bare side.
struct pq {
    PGconn* c = nullptr;
    explicit pq(const std::string& info) : c(PQconnectdb(info.c_str())) {
        if (PQstatus(c) != CONNECTION_OK) fail(PQerrorMessage(c));
        PQclear(PQexec(c, "SET client_min_messages = warning"));
    }
    ~pq() { PQfinish(c); }
    pq(const pq&) = delete;
    pq& operator=(const pq&) = delete;
    // Runs sql; its rows as texts.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        const auto st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) fail(sql + ": " + PQerrorMessage(c));
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < PQntuples(r); ++i) {
            out.emplace_back();
            for (int j = 0; j < PQnfields(r); ++j) out.back().emplace_back(PQgetvalue(r, i, j));
        }
        PQclear(r);
        return out;
    }
    // The table's SQL name and its columns' names as the server spells them.
    std::string table_name(const std::string& name) {
        const auto r = rows(
            "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
            "AND lower(tablename) = lower('" +
            name + "')");
        if (r.empty()) fail("no table " + name + " on the server");
        return r[0][0];
    }
    std::vector<std::string> columns(const std::string& table) {
        PGresult* r = PQexec(c, ("SELECT * FROM " + ident(table) + " LIMIT 0").c_str());
        std::vector<std::string> out;
        for (int j = 0; j < PQnfields(r); ++j) out.emplace_back(PQfname(r, j));
        PQclear(r);
        return out;
    }
};

// The column of cols spelled like name but for case.
std::string column_like(const std::vector<std::string>& cols, const std::string& name) {
    for (const auto& c : cols)
        if (c.size() == name.size() &&
            std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return c;
    fail("no column " + name);
}

// Reads every column of row i as a cursor that shows it does.
size_t read_row(PGresult* r, int i) {
    size_t n = 0;
    for (int j = 0; j < PQnfields(r); ++j) {
        const char* v = PQgetvalue(r, i, j);
        n += v ? static_cast<size_t>(PQgetlength(r, i, j)) : 0;
    }
    return n;
}

// The bare search: the same two statements a hand-written grid would run.
struct bare_search {
    pq db;
    explicit bare_search(const std::string& info) : db(info) {
        const auto def = *store::find_table("CENY_XX");
        const std::string table = db.table_name(def.name);
        const auto all = db.columns(table);
        std::string cols = "recno, _deleted";
        for (const auto& f : def.fields) cols += ", " + ident(column_like(all, f.name));
        const std::string key = ident(column_like(all, "_k_" + def.tags[0].name));
        const std::string from = " FROM " + ident(table);
        prepare("seek", "SELECT " + cols + ", " + key + from + " WHERE " + key +
                            " >= $1 AND _deleted = 0 ORDER BY " + key + ", recno LIMIT 1");
        prepare("after", "SELECT " + cols + ", " + key + from + " WHERE (" + key +
                             ", recno) >= ($1, $2) AND _deleted = 0 ORDER BY " + key +
                             ", recno LIMIT " + std::to_string(grid_rows));
    }
    void prepare(const char* name, const std::string& sql) {
        PGresult* r = PQprepare(db.c, name, sql.c_str(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(sql + ": " + PQerrorMessage(db.c));
        PQclear(r);
    }
    int probe_and_fetch(const std::string& prefix) {
        const char* p1[] = {prefix.c_str()};
        PGresult* r = PQexecPrepared(db.c, "seek", 1, p1, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) == 0) {
            PQclear(r);
            return 0;
        }
        read_row(r, 0);
        const std::string key = PQgetvalue(r, 0, PQnfields(r) - 1);
        const std::string recno = PQgetvalue(r, 0, 0);
        PQclear(r);
        const char* p2[] = {key.c_str(), recno.c_str()};
        r = PQexecPrepared(db.c, "after", 2, p2, nullptr, nullptr, 0);
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i) read_row(r, i);
        PQclear(r);
        return n;
    }
};

// (a) Search: the p99s of the store's side and the bare side, in microseconds.
double search_ratio(int items) {
    std::string why;
    const std::string info = test::fresh_pg_schema(&why);
    if (info.empty()) fail("no schema: " + why);
    const std::string dir = bench::make_temp_dir("pg_search");
    const double fill_s = time_us([&] { bench::make_basic_list(dir, items); }) / 1e6;
    const double copy_s =
        time_us([&] {
            null_error_sink sink;
            auto from =
                store::database::open_container(dir, "CEN", store::access::exclusive, false, sink);
            auto to =
                store::database::open_server(info, "CEN", store::access::exclusive, true, sink);
            if (!from || !to) fail("cannot open: " + sink.last.message);
            const auto r = store::copy_container(*from, *to, {});
            if (!r) fail("the copy onto the server failed: " + r.message());
        }) /
        1e6;
    if (!store::database::set_server(dir, "CEN", info)) fail("cannot name the server");
    pq(info).rows("ANALYZE");
    std::printf("search: generated %d items in %.1f s, copied onto the server in %.1f s\n", items,
                fill_s, copy_s);

    bench::price_run run(dir);
    if (!store::open_dbc(run.ctx, "CEN", "ZAMIEN", "S", "ZMM")) fail("cannot open ZAMIEN");
    const pricelist::list_state s = pricelist::list_switch(run.ctx, 0);
    store::table* t = run.ctx.areas.at(pricelist::cen_zew_alias);
    if (s.outcome != pricelist::switch_outcome::shown || !t)
        fail("the basic list did not open: " + run.note.last);
    pricelist::ui::list_model model;
    model.bind(t, s.type, s.rate.currency, run.ctx.areas.at("ZMM"));
    bare_search b(info);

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
    // The store's own probe and fetch, the work the bare side does: a
    // second cursor on the list (no grid, so no seek window and no marks),
    // the search's prefix seek, then the 40 rows from the found item.
    if (!store::open_dbc(run.ctx, "CEN", t->def().name, "S", "PRB")) fail("cannot open PRB");
    store::table* probe_t = run.ctx.areas.at("PRB");
    size_t fetched = 0;
    auto probe = [&](const std::string& p) {
        const pricelist::search_result r = pricelist::incremental_search(*probe_t, p);
        if (r.found == pricelist::search_found::neither) return 0;
        const auto rows = probe_t->fetch(grid_rows);
        for (const auto& row : rows)
            for (const auto& v : row.values)
                if (const auto* s = std::get_if<std::string>(&v)) fetched += s->size();
        return static_cast<int>(rows.size());
    };
    int bare_rows = 0, probe_rows = 0;
    for (size_t k = 0; k < 200; ++k) {  // warm all three up
        engine(prefixes[k]);
        probe_rows += probe(prefixes[k]);
        bare_rows += b.probe_and_fetch(prefixes[k]);
    }
    std::vector<double> te, tp, tb;
    for (const auto& p : prefixes) {
        te.push_back(time_us([&] { engine(p); }));
        tp.push_back(time_us([&] { probe_rows += probe(p); }));
        tb.push_back(time_us([&] { bare_rows += b.probe_and_fetch(p); }));
    }
    const double e50 = bench::percentile(te, 0.5), e99 = bench::percentile(te, 0.99);
    const double p50 = bench::percentile(tp, 0.5), p99 = bench::percentile(tp, 0.99);
    const double b50 = bench::percentile(tb, 0.5), b99 = bench::percentile(tb, 0.99);
    std::printf(
        "search: prefixes %zu, shown characters %zu, fetched characters %zu, "
        "store rows %d, bare rows %d\n",
        prefixes.size(), shown, fetched, probe_rows, bare_rows);
    std::printf("search: store probe + 40 rows: p50 %8.1f us  p99 %8.1f us\n", p50, p99);
    std::printf("search: libpq probe + 40 rows: p50 %8.1f us  p99 %8.1f us\n", b50, b99);
    std::printf(
        "search: the grid's whole keystroke (the rows before the found item and the "
        "substitute colours too): p50 %8.1f us  p99 %8.1f us, %.2f x the libpq p99\n",
        e50, e99, b99 > 0 ? e99 / b99 : 0.0);
    std::printf("search: rows read by the model %lld in %d windows\n",
                static_cast<long long>(model.rows_read()), model.windows_read());
    model.clear();
    run.ctx.areas.close_all();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return b99 > 0 ? p99 / b99 : 0.0;
}

// The list table and IMP_NISC, fields and tags, in a database opened by
// opener.
void make_list_tables(store::database& db, const std::string& table) {
    for (const char* name : {table.c_str(), "IMP_NISC"}) {
        store::table_def def = *store::find_table(name);
        store::table_def fields = def;
        fields.tags.clear();
        if (!db.create_table(fields)) fail(std::string("cannot create ") + name);
        for (const auto& tag : def.tags) db.create_tag(name, tag);
        db.set_member(name, true);
    }
}

using clock_type = std::chrono::steady_clock;
double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// Writes out the server's dirty pages before a timed side starts, so that
// neither side pays for the writes of what ran before it (the search part's
// million items, the other side's load).
void settle(pq& db) {
    db.rows("CHECKPOINT");
}

// psql's \copy of the TSV, its rows numbered, into the list table (made by
// the store, its tag indexes dropped), the indexes created after, in one
// psql session.
double psql_seconds(const std::string& base, const bench::data_set& d, bench::counting_sink& sink) {
    std::string why;
    const std::string info = test::fresh_pg_schema(&why);
    if (info.empty()) fail("no schema: " + why);
    {
        auto db = store::database::open_server(info, "CEN", store::access::exclusive, true, sink);
        if (!db) fail("cannot open the server's container");
        make_list_tables(*db, d.table);
    }
    pq db(info);
    const std::string table = db.table_name(d.table);
    const auto all = db.columns(table);
    const auto defs = db.rows(
        "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() AND "
        "tablename = '" +
        table + "' AND indexdef NOT LIKE 'CREATE UNIQUE INDEX % (recno)'");
    // The rows numbered as the store numbers them: the column's default
    // (one above the greatest, serialized) would cost a query a row.
    const std::string tsv = base + "/numbered.tsv";
    {
        std::ifstream in(d.tsv);
        std::ofstream out(tsv);
        std::string l;
        std::getline(in, l);
        out << "recno\t" << l << "\n";
        for (long n = 1; std::getline(in, l); ++n) out << n << "\t" << l << "\n";
    }
    std::string script;
    std::string cols = "recno";
    for (const auto& c : d.columns) cols += ", " + ident(column_like(all, c));
    script += "\\copy " + ident(table) + "(" + cols + ") FROM '" + tsv +
              "' WITH (FORMAT text, HEADER true)\n";
    for (const auto& ix : defs) {
        db.rows("DROP INDEX " + ident(ix[0]));
        script += ix[1] + ";\n";
    }
    const std::string file = base + "/copy.sql";
    std::ofstream(file) << script;
    const std::string cmd = "psql -X -q -v ON_ERROR_STOP=1 -d \"" + info + "\" -f '" + file + "'";
    settle(db);
    const auto t0 = clock_type::now();
    const int rc = std::system(cmd.c_str());
    const double s = seconds_since(t0);
    if (rc != 0) fail("psql \\copy failed (" + std::to_string(rc) + ")");
    const auto n = db.rows("SELECT count(*) FROM " + ident(table));
    std::printf("import: psql \\copy loaded %s rows, %zu indexes built after\n", n[0][0].c_str(),
                defs.size());
    return s;
}

double import_seconds(const std::string& base, const bench::data_set& d,
                      bench::counting_sink& sink) {
    std::string why;
    const std::string info = test::fresh_pg_schema(&why);
    if (info.empty()) fail("no schema: " + why);
    const std::string dir = base + "/list/";
    fs::create_directories(dir);
    if (!store::database::set_server(dir, "CEN", info)) fail("cannot name the server");
    {
        auto db = store::database::open_container(dir, "CEN", store::access::shared, true, sink);
        if (!db) fail("cannot open the server's container");
        make_list_tables(*db, d.table);
    }
    bench::quiet_notifier note(nullptr, msg_answer::yes);
    orb::fixed_clock clock(date_time{2026, 3, 14, 12, 0, 0});
    shell::context ctx;
    ctx.sys_dir = dir;
    ctx.note = &note;
    ctx.errors = &sink;
    ctx.clock = &clock;
    ctx.glob_vat_a = 23;
    ctx.settings.set("cen_src1", shell::setting_value::of_text(fs::path(d.file).parent_path()));
    ctx.settings.set("cen_plk1", shell::setting_value::of_text(fs::path(d.file).filename()));
    ctx.settings.set("cen_frm1", shell::setting_value::of_text(d.letter));
    {
        pq db(info);
        settle(db);
    }
    const auto t0 = clock_type::now();
    const bool ok = pricelist::import_cennika(ctx, 1);
    const double s = seconds_since(t0);
    if (!ok) fail("the import of " + d.letter + " failed");
    pq db(info);
    const auto n = db.rows("SELECT count(*) FROM " + ident(db.table_name(d.table)));
    std::printf("import: the store imported %s rows\n", n[0][0].c_str());
    return s;
}

// (b) Import: the store's first import against psql's \copy.
double import_ratio(int lines) {
    std::string base = (fs::temp_directory_path() / "orb_bench_pg_XXXXXX").string();
    if (!mkdtemp(base.data())) fail("cannot make a temporary folder");
    bench::counting_sink sink;
    const bench::data_set d = bench::n_set(base, lines);
    const double bare = psql_seconds(base, d, sink);
    const double store = import_seconds(base, d, sink);
    std::printf("import: %d lines: psql \\copy + indexes %.2f s, import into empty list %.2f s\n",
                lines, bare, store);
    if (sink.count) std::printf("import: errors reported: %d\n", sink.count);
    std::error_code ec;
    fs::remove_all(base, ec);
    return bare > 0 ? store / bare : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* env_items = std::getenv("ORB_BENCH_ITEMS");
    const int n = env_items ? std::max(1000, std::atoi(env_items)) : 1'000'000;
    test::pg_server& server = test::pg_server::shared();
    if (!server.available()) {
        std::printf("pg: no PostgreSQL server to measure on (%s); no ratio\n",
                    server.why_not().c_str());
        return 0;
    }
    const char* env_part = std::getenv("ORB_BENCH_PART");
    const std::string part = env_part ? env_part : "";
    if (!part.empty() && part != "search" && part != "import")
        fail("ORB_BENCH_PART is search or import, not " + part);
    struct line {
        const char* what;
        double ratio, goal;
    };
    std::vector<line> out;
    if (part.empty() || part == "search")
        out.push_back({"search p99, store probe + 40 rows / libpq", search_ratio(n), 1.5});
    if (part.empty() || part == "import")
        out.push_back({"first import of N, store / psql \\copy", import_ratio(n), 1.2});
    // The worse of the two (against its goal) last.
    if (out.size() == 2 && out[0].ratio / out[0].goal > out[1].ratio / out[1].goal)
        std::swap(out[0], out[1]);
    for (const auto& l : out) {
        std::printf("pg: %s\n", l.what);
        std::printf("pg: ratio %.2f (goal <= %.1f)\n", l.ratio, l.goal);
    }
    return 0;
}
