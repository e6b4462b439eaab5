// The table engine against bare SQLite on the same 1,000,000-record basic
// list (CENY_XX): a seek on a key prefix, a skip of 40 rows from a position,
// and the position of a key. Each probe is timed on both sides, alternately,
// over many random keys; the figures are p50/p99 and their ratios. The last
// line is "store: ratio X (goal <= 3)", X being the worst p99 ratio.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_sink.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/key_expr.h"
#include "store/table.h"
#include "support/basic_list.h"
#include "support/sqlite_row.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;
using bench::time_us;

constexpr int records = 1'000'000;

// The basic list's structure; the catalogue's own when it knows the table.
store::table_def ceny_xx() {
    if (auto d = store::find_table("CENY_XX"); d && !d->tags.empty()) return *d;
    store::table_def d{"CENY_XX", {}, {}};
    const char* entries[] = {"INDEKS,N,8",     "KOD_PROD,C,20",   "NAZWA,C,50", "NAZWA_BRD,C,50",
                             "PRODUCENT,C,10", "KOD_DOSTAW,C,20", "VAT,N,2",    "PKWIU,C,20",
                             "JEDN_MIARY,C,6", "GRUPA,C,2",       "FLAGA,C,1",  "WAGA,N,12,3",
                             "TYP_ZAM,C,3",    "CENAD,N,12,3",    "WALUTA,C,3", "CENAS,N,12,3",
                             "CENAR,N,12,3",   "STAN,N,16,3",     "CENA,N,12,3"};
    for (const char* s : entries) d.fields.push_back(*store::parse_structure_entry(s));
    d.tags = {{"ceny_xx", "ceny_xx1", "upper(kod_prod)"},
              {"ceny_xx", "ceny_xx2", "upper(nazwa)"},
              {"ceny_xx", "ceny_xx3", "str(indeks,8)"}};
    return d;
}

// Codes spread over the key space like a supplier's: a letter group, digits.
const char* const k_fill =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
    "INSERT INTO CENY_XX (INDEKS, KOD_PROD, NAZWA, PRODUCENT, VAT, JEDN_MIARY, WALUTA, CENAS, "
    "CENA, STAN) SELECT x, "
    "char(65 + (x * 7) % 26, 65 + (x * 13) % 26) || printf('%07d', (x * 7919) % 9999991), "
    "substr('FILTR OLEJU POMPA WODY KLOCKI HAMULCOWE PASEK ROZRZADU', 1 + (x * 11) % 40, 12) "
    "|| ' ' || x, 'PROD' || (x % 97), 23, 'szt', 'PLN', (x % 100000) / 100.0, "
    "(x % 100000) / 100.0, x % 50 FROM c";

// A quoted SQL name, and the generated key column of a tag as the engine
// names it ("_k_" + tag).
std::string ident(std::string_view n) {
    std::string s = "\"";
    s.append(n).append("\"");
    return s;
}
std::string key_column(std::string_view tag) {
    std::string s = "\"_k_";
    s.append(tag).append("\"");
    return s;
}

struct timings {
    std::vector<double> engine, bare;  // microseconds
};

struct bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* seek = nullptr;
    sqlite3_stmt* after = nullptr;
    sqlite3_stmt* below = nullptr;
    std::string cols;

    bare(const std::string& path, const store::table_def& def) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        store::register_key_functions(db);
        cols = "recno, _deleted";
        for (const auto& f : def.fields) cols.append(", ").append(ident(f.name));
        const std::string key = key_column(def.tags[0].name);
        const std::string from = " FROM " + ident(def.name);
        prepare(seek, "SELECT " + cols + ", " + key + from + " WHERE " + key +
                          " >= ?1 AND _deleted = 0 ORDER BY " + key + ", recno LIMIT 1");
        prepare(after, "SELECT " + cols + ", " + key + from + " WHERE (" + key +
                           ", recno) > (?1, ?2) AND _deleted = 0 ORDER BY " + key +
                           ", recno LIMIT 40");
        // Deleted records left out would need every row: the bare count is
        // over the index alone, the cheapest exact position there is.
        prepare(below, "SELECT count(*)" + from + " WHERE " + key + " < ?1");
    }
    ~bare() {
        for (auto* s : {seek, after, below}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void prepare(sqlite3_stmt*& s, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "bench_store: %s\n%s\n", sqlite3_errmsg(db), sql.c_str());
            std::exit(1);
        }
    }
    bool seek_prefix(const std::string& prefix) {
        sqlite3_reset(seek);
        sqlite3_bind_text(seek, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
        if (sqlite3_step(seek) != SQLITE_ROW) return false;
        bench::read_row(seek);
        const unsigned char* k = sqlite3_column_text(seek, sqlite3_column_count(seek) - 1);
        return k && std::string(reinterpret_cast<const char*>(k)).rfind(prefix, 0) == 0;
    }
    int rows_after(const std::string& key, int64_t recno) {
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
    int64_t count_below(const std::string& key) {
        sqlite3_reset(below);
        sqlite3_bind_text(below, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return sqlite3_step(below) == SQLITE_ROW ? sqlite3_column_int64(below, 0) : -1;
    }
};

}  // namespace

int main() {
    const std::string dir = bench::make_temp_dir("store");
    null_error_sink sink;
    const store::table_def def = ceny_xx();

    const double fill_s =
        time_us([&] {
            auto db =
                store::database::open_container(dir, "CEN", store::access::exclusive, true, sink);
            if (!db || !db->create_table(def)) {
                std::fprintf(stderr, "bench_store: cannot create the table: %s\n",
                             sink.last.message.c_str());
                std::exit(1);
            }
            for (const auto& t : def.tags) db->create_tag(def.name, t);
            // A cache that holds the three indexes while they fill in key order
            // that has nothing to do with the record order.
            auto none = [](const std::vector<std::string>&) {};
            if (status c = db->exec_sql("PRAGMA cache_size = -400000", none); !c) {
                std::fprintf(stderr, "bench_store: cannot set the cache: %s\n",
                             c.message().c_str());
                std::exit(1);
            }
            status st = db->exec_sql(k_fill, none);
            if (!st) {
                std::fprintf(stderr, "bench_store: cannot fill the table: %s\n",
                             st.message().c_str());
                std::exit(1);
            }
        }) /
        1e6;

    auto db = store::database::open_container(dir, "CEN", store::access::shared, false, sink);
    auto t = db ? db->open(def.name, store::access::shared) : nullptr;
    if (!t || t->reccount() != records) {
        std::fprintf(stderr, "bench_store: the table did not fill (%lld records)\n",
                     t ? static_cast<long long>(t->reccount()) : -1LL);
        return 1;
    }
    bare b(db->path(), def);
    std::printf("store: %d records of %s generated in %.1f s (%s)\n", records, def.name.c_str(),
                fill_s, db->path().c_str());

    // Probe keys: the keys of random records, in the current order of tag 1.
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int64_t> pick(1, records);
    t->set_order(1);
    struct probe {
        std::string key;
        int64_t recno;
    };
    std::vector<probe> probes;
    for (int i = 0; i < 4000; ++i) {
        const int64_t r = pick(rng);
        t->go(r);
        probes.push_back({t->key(), r});
    }

    timings seek, skip, fetch, position;
    size_t sink_bytes = 0;
    int misses = 0;
    for (int round = 0; round < 2; ++round) {  // round 0 warms the caches
        seek = {};
        skip = {};
        fetch = {};
        for (size_t i = 0; i < probes.size(); ++i) {
            const probe& p = probes[i];
            const std::string prefix = p.key.substr(0, 2 + i % 5);
            const bool engine_first = i % 2 == 0;
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == engine_first) {
                    seek.engine.push_back(time_us([&] {
                        if (!t->seek(prefix)) ++misses;
                        sink_bytes += t->text("KOD_PROD").size();
                    }));
                } else {
                    seek.bare.push_back(time_us([&] {
                        if (!b.seek_prefix(prefix)) ++misses;
                    }));
                }
            }
            t->go(p.recno);
            for (int side = 0; side < 2; ++side) {
                if ((side == 0) == engine_first) {
                    skip.engine.push_back(time_us([&] {
                        t->skip(40);
                        sink_bytes += t->text("NAZWA").size();
                    }));
                } else {
                    skip.bare.push_back(time_us(
                        [&] { sink_bytes += static_cast<size_t>(b.rows_after(p.key, p.recno)); }));
                }
            }
            // The rows a grid shows after the found item.
            t->go(p.recno);
            fetch.engine.push_back(time_us([&] { sink_bytes += t->fetch(41).size(); }));
            fetch.bare.push_back(
                time_us([&] { sink_bytes += static_cast<size_t>(b.rows_after(p.key, p.recno)); }));
        }
    }
    // The exact position costs a count over the index: fewer probes.
    for (size_t i = 0; i < 100; ++i) {
        const probe& p = probes[i];
        t->go(p.recno);
        position.engine.push_back(
            time_us([&] { sink_bytes += static_cast<size_t>(t->position_estimate() * 1000); }));
        position.bare.push_back(
            time_us([&] { sink_bytes += static_cast<size_t>(b.count_below(p.key)); }));
    }
    if (misses) std::printf("store: %d probes found nothing (unexpected)\n", misses);

    double worst = 0;
    auto show = [&](const char* what, const timings& tm, const char* bare_what) {
        const double e50 = bench::percentile(tm.engine, 0.5),
                     e99 = bench::percentile(tm.engine, 0.99);
        const double b50 = bench::percentile(tm.bare, 0.5), b99 = bench::percentile(tm.bare, 0.99);
        const double r99 = b99 > 0 ? e99 / b99 : 0;
        worst = std::max(worst, r99);
        std::printf(
            "store: %-24s engine p50 %8.1f us p99 %8.1f us | bare %-28s p50 %8.1f us p99 "
            "%8.1f us | ratio p50 %.2f p99 %.2f (%zu probes)\n",
            what, e50, e99, bare_what, b50, b99, b50 > 0 ? e50 / b50 : 0, r99, tm.engine.size());
    };
    show("seek on a prefix", seek, "range probe, LIMIT 1");
    show("skip 40 from a key", skip, "keyset fetch, LIMIT 40");
    show("fetch 41 rows for a grid", fetch, "keyset fetch, LIMIT 40");
    show("position of a key", position, "count(*) of keys below");
    std::printf("(checksum %zu)\n", sink_bytes);

    t.reset();
    db.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("store: ratio %.2f (goal <= 3)\n", worst);
    return 0;
}
