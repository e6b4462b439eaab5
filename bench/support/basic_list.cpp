#include "support/basic_list.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/error_sink.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/key_expr.h"

namespace orb::bench {

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

void exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "?";
        sqlite3_free(err);
        fail(std::string(sql) + ": " + m);
    }
}

void bind_text(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string item_code(int i) {
    char b[16];
    const unsigned u = static_cast<unsigned>(i);
    std::snprintf(b, sizeof b, "%c%c%07u", 'A' + static_cast<char>((u * 7) % 26),
                  'A' + static_cast<char>((u * 13) % 26), (u * 7919u) % 9999991u);
    return b;
}

std::string item_name(int i) {
    static const char* const words[] = {"FILTR OLEJU",    "POMPA WODY",     "KLOCKI HAMULCOWE",
                                        "PASEK ROZRZĄDU", "ŁOŻYSKO KOŁA",   "ŚWIECA ZAPŁONOWA",
                                        "AMORTYZATOR",    "ZDERZAK PRZEDNI"};
    return std::string(words[static_cast<unsigned>(i) * 5u % 8u]) + " " + std::to_string(i);
}

std::string make_temp_dir(const char* tag) {
    std::string t =
        (std::filesystem::temp_directory_path() / (std::string("orb_bench_") + tag + "_XXXXXX"))
            .string();
    if (!mkdtemp(t.data())) fail("cannot make a temporary folder");
    return t + "/";
}

void make_basic_list(const std::string& dir, int n, int pair_every) {
    null_error_sink sink;
    {
        auto db = store::database::open_container(dir, "CEN", store::access::exclusive, true, sink);
        if (!db) fail("cannot create the container: " + sink.last.message);
        for (const char* name : {"CENY_XX", "ZAMIEN", "TAB_KUR"}) {
            const auto def = store::find_table(name);
            if (!def || !db->create_table(*def)) fail(std::string("cannot create ") + name);
            db->set_member(name, true);
            for (const auto& t : def->tags) db->create_tag(name, t);
        }
        db->suspend_tag_indexes("CENY_XX");
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(store::database::container_path(dir, "CEN").c_str(), &db,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("cannot open the container");
    store::register_key_functions(db);
    exec(db, "PRAGMA cache_size = -200000");
    exec(db, "BEGIN");
    sqlite3_stmt* ins = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO \"CENY_XX\"(\"INDEKS\", \"KOD_PROD\", \"NAZWA\", "
                           "\"PRODUCENT\", \"VAT\", \"JEDN_MIARY\", \"GRUPA\", \"WALUTA\", "
                           "\"CENA\", \"STAN\") VALUES (?, ?, ?, ?, 23, 'szt', ?, 'PLN', ?, ?)",
                           -1, &ins, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    sqlite3_stmt* pair = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO \"ZAMIEN\"(\"KOD_PROD\", \"KOD_PROD_Z\") VALUES (?, ?)",
                           -1, &pair, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    for (int i = 1; i <= n; ++i) {
        sqlite3_reset(ins);
        sqlite3_bind_int(ins, 1, i);
        bind_text(ins, 2, item_code(i));
        bind_text(ins, 3, item_name(i));
        bind_text(ins, 4, "PROD" + std::to_string(i % 97));
        bind_text(ins, 5, std::to_string(i % 90 + 10));
        sqlite3_bind_double(ins, 6, (i % 100000) / 100.0);
        sqlite3_bind_double(ins, 7, i % 50);
        if (sqlite3_step(ins) != SQLITE_DONE) fail(sqlite3_errmsg(db));
        if (pair_every > 0 && i % pair_every == 0) {
            sqlite3_reset(pair);
            bind_text(pair, 1, item_code(i));
            bind_text(pair, 2, item_code(i + 1));
            if (sqlite3_step(pair) != SQLITE_DONE) fail(sqlite3_errmsg(db));
        }
    }
    sqlite3_finalize(ins);
    sqlite3_finalize(pair);
    exec(db, "COMMIT");
    sqlite3_close(db);

    auto again = store::database::open_container(dir, "CEN", store::access::exclusive, false, sink);
    if (!again || !again->rebuild_tag_indexes("CENY_XX")) fail("cannot build the indexes");
}

long rss_kb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace orb::bench
