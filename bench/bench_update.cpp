// The update import against its floor, on a generated 100,000-record update
// (a dBase table with its companion naming every field but INDEKS):
//   update  read_uzup into an empty basic list CENY_XX (every record adds
//           an item), then again into the filled list (every record
//           updates one);
//   floor   reading the same table with the dBase reader plus a bare
//           insert of its rows by one prepared statement into an empty
//           CENY_XX of the same structure and tags, in one transaction.
// Each side runs three times, alternately, each in a fresh data folder; the
// best time of each counts. The last line is
// "update: ratio X (goal <= 1.5)", X = the worse of the two update runs
// against the floor.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "formats/dbf.h"
#include "pricelist/update/read_uzup.h"
#include "shell/context.h"
#include "shell/settings_groups.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/key_expr.h"
#include "store/table.h"
#include "support/quiet_notifier.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;
using clock_type = std::chrono::steady_clock;

constexpr int records = 100'000;
constexpr int runs = 3;
const char* const k_stem = "20260310120000_info";

const std::vector<formats::dbf_field> k_fields = {
    {"INDEKS", 'N', 8, 0},     {"KOD_PROD", 'C', 20, 0},  {"NAZWA", 'C', 50, 0},
    {"NAZWA_BRD", 'C', 50, 0}, {"PRODUCENT", 'C', 10, 0}, {"VAT", 'N', 2, 0},
    {"JEDN_MIARY", 'C', 6, 0}, {"GRUPA", 'C', 2, 0},      {"WAGA", 'N', 12, 3},
    {"WALUTA", 'C', 3, 0},     {"CENAD", 'N', 12, 3},     {"CENAS", 'N', 12, 3},
    {"CENAR", 'N', 12, 3},
};

std::string make_temp() {
    std::string t = (fs::temp_directory_path() / "orb_bench_update_XXXXXX").string();
    if (!mkdtemp(t.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return t + "/";
}

void fail(const std::string& what) {
    std::fprintf(stderr, "bench_update: %s\n", what.c_str());
    std::exit(1);
}

// The update pair, written once and copied into every data folder.
void generate(const std::string& dir) {
    std::vector<formats::dbf_record> rows;
    rows.reserve(records);
    const char* words[] = {"FILTR OLEJU", "POMPA WODY", "KLOCKI HAMULCOWE", "PASEK ROZRZĄDU",
                           "ŚWIECA ZAPŁONOWA"};
    char kod[32];
    for (int i = 0; i < records; ++i) {
        // Indexes in an order unrelated to the record order, as a supplier's
        // catalogue sorted by code has them.
        const int indeks = 1 + static_cast<int>((static_cast<long long>(i) * 7919) % records);
        std::snprintf(kod, sizeof kod, "%c%c%07d", 'A' + i % 26, 'A' + (i / 26) % 26, indeks);
        const double price = (indeks % 100000) / 100.0;
        rows.push_back({false,
                        {double(indeks), std::string(kod),
                         std::string(words[i % 5]) + " " + std::to_string(indeks),
                         std::string("MARKA ") + std::to_string(i % 40),
                         std::string("PROD") + std::to_string(i % 97), 23.0, std::string("szt"),
                         std::string("G") + std::to_string(i % 9), (i % 5000) / 1000.0,
                         std::string("PLN"), price * 0.7, price, price * 0.9}});
    }
    status st = formats::write_dbf(dir + std::string(k_stem) + ".dbf", k_fields, rows,
                                   codepage::cp1250, date_time{2026, 3, 10});
    if (!st) fail(st.message());
    std::string drl;
    for (size_t i = 1; i < k_fields.size(); ++i) drl += k_fields[i].name + "\r\n";
    FILE* f = std::fopen((dir + std::string(k_stem) + ".drl").c_str(), "wb");
    if (!f) fail("cannot write the companion");
    std::fwrite(drl.data(), 1, drl.size(), f);
    std::fclose(f);
}

// A fresh data folder with an empty CENY_XX (catalogue fields and tags) and
// the update pair in "import".
std::string fresh_folder(const std::string& source, null_error_sink& sink) {
    const std::string dir = make_temp();
    fs::create_directories(dir + "import");
    for (const char* ext : {".dbf", ".drl"})
        fs::copy_file(source + k_stem + ext, dir + "import/" + k_stem + ext);
    auto db = store::database::open_container(dir, "CEN", store::access::shared, true, sink);
    const store::table_def def = *store::find_table("CENY_XX");
    store::table_def fields = def;
    fields.tags.clear();
    if (!db || !db->create_table(fields)) fail("cannot create CENY_XX: " + sink.last.message);
    for (const auto& t : def.tags)
        if (!db->create_tag(def.name, t)) fail("cannot create a tag: " + sink.last.message);
    db->set_member(def.name, true);
    return dir;
}

double seconds(const std::function<void()>& f) {
    const auto a = clock_type::now();
    f();
    return std::chrono::duration<double>(clock_type::now() - a).count();
}

std::string ident(const std::string& n) {
    return "\"" + n + "\"";
}

// Reads the table and inserts its rows into CENY_XX by one prepared
// statement in one transaction.
void bare_insert(const std::string& dir) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store::database::container_path(dir, "CEN").c_str(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("cannot open the container");
    store::register_key_functions(db);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    auto reader = formats::dbf_reader::open(dir + "import/" + k_stem + ".dbf");
    if (!reader) fail(reader.message());
    const auto& fields = (*reader)->header().fields;
    std::string cols, marks;
    for (size_t i = 0; i < fields.size(); ++i) {
        cols += (i ? ", " : "") + ident(fields[i].name);
        marks += i ? ", ?" : "?";
    }
    // CENA is set from CENAS, as the import does.
    cols += ", \"CENA\"";
    marks += ", ?";
    sqlite3_stmt* ins = nullptr;
    const std::string sql = "INSERT INTO \"CENY_XX\" (" + cols + ") VALUES (" + marks + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr) != SQLITE_OK)
        fail(std::string(sqlite3_errmsg(db)) + ": " + sql);
    const int cenas = 11;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    formats::dbf_record r;
    while ((*reader)->next(r)) {
        for (size_t i = 0; i < r.values.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            if (const auto* s = std::get_if<std::string>(&r.values[i]))
                sqlite3_bind_text(ins, col, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            else if (const auto* d = std::get_if<double>(&r.values[i]))
                sqlite3_bind_double(ins, col, *d);
            else
                sqlite3_bind_null(ins, col);
        }
        sqlite3_bind_double(ins, static_cast<int>(r.values.size()) + 1,
                            std::get<double>(r.values[cenas]));
        if (sqlite3_step(ins) != SQLITE_DONE) fail(sqlite3_errmsg(db));
        sqlite3_reset(ins);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    sqlite3_finalize(ins);
    sqlite3_close(db);
}

long long count_rows(const std::string& dir, null_error_sink& sink) {
    auto db = store::database::open_container(dir, "CEN", store::access::shared, false, sink);
    auto t = db ? db->open("CENY_XX", store::access::shared) : nullptr;
    return t ? static_cast<long long>(t->reccount()) : -1;
}

}  // namespace

int main() {
    const std::string source = make_temp();
    null_error_sink sink;
    const double gen_s = seconds([&] { generate(source); });
    std::printf("update: %d records generated in %.2f s (%.1f MB)\n", records, gen_s,
                fs::file_size(source + k_stem + ".dbf") / 1e6);

    std::vector<double> adds, updates, floors;
    std::vector<std::string> folders;
    for (int run = 0; run < runs; ++run) {
        {
            const std::string dir = fresh_folder(source, sink);
            folders.push_back(dir);
            floors.push_back(seconds([&] { bare_insert(dir); }));
            if (count_rows(dir, sink) != records) fail("the bare insert did not fill the table");
        }
        {
            const std::string dir = fresh_folder(source, sink);
            folders.push_back(dir);
            bench::quiet_notifier note("bench_update");
            fixed_clock clock{date_time{2026, 3, 10, 12, 0, 0}};
            shell::context ctx;
            ctx.sys_dir = dir;
            ctx.cur_dir = dir;
            ctx.note = &note;
            ctx.errors = &sink;
            ctx.clock = &clock;
            shell::set_group_defaults(ctx.settings, *shell::find_group("AKT_UZUP.MEM"));
            bool ok = false;
            adds.push_back(seconds([&] { ok = pricelist::read_uzup(ctx); }));
            if (!ok || note.messages || count_rows(dir, sink) != records)
                fail("read_uzup did not add every record");
            updates.push_back(seconds([&] { ok = pricelist::read_uzup(ctx); }));
            if (!ok || count_rows(dir, sink) != records)
                fail("read_uzup did not update every record");
            ctx.areas.close_all();
        }
    }
    for (const auto& d : folders) fs::remove_all(d);
    fs::remove_all(source);

    const double floor = *std::min_element(floors.begin(), floors.end());
    const double add = *std::min_element(adds.begin(), adds.end());
    const double upd = *std::min_element(updates.begin(), updates.end());
    std::printf("update: floor (read + bare insert)   %8.3f s\n", floor);
    std::printf("update: read_uzup, every item added  %8.3f s  ratio %.2f\n", add, add / floor);
    std::printf("update: read_uzup, every item exists %8.3f s  ratio %.2f\n", upd, upd / floor);
    std::printf("update: ratio %.2f (goal <= 1.5)\n", std::max(add, upd) / floor);
    return 0;
}
