// Shared pieces of the engine tests: an error sink that records every report
// (and can answer retry a given number of times), small table structures and
// a fresh container: a data folder's CEN.db, or (engine_both_test, run once
// per engine) a schema of its own on the test's PostgreSQL server.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"

namespace orb::test {

class recording_sink : public error_sink {
  public:
    error_action report(const error_info& e) override {
        reports.push_back(e);
        // ORB_DEBUG_SINK=1 shows every report while a test is looked into.
        if (std::getenv("ORB_DEBUG_SINK"))
            std::fprintf(stderr, "REPORT %d %s [%s]\n", e.number, e.message.c_str(),
                         e.operation.c_str());
        if (retries_left > 0) {
            --retries_left;
            return error_action::retry;
        }
        return error_action::resume;
    }
    std::vector<error_info> reports;
    int retries_left = 0;
    int last_number() const { return reports.empty() ? 0 : reports.back().number; }
};

inline store::field_def fld(std::string name, char type, int width, int dec = 0) {
    return {std::move(name), type, width, dec};
}

// An exchange-rate table with its two keys: currency then date, date then
// currency.
inline store::table_def kur_def() {
    store::table_def d;
    d.name = "TAB_KUR";
    d.fields = {fld("WALUTA", 'C', 3), fld("DATA", 'D', 8), fld("TABELA", 'C', 15),
                fld("KURS_SR", 'N', 19, 8)};
    d.tags = {{"tab_kur", "tab_kur1", "waluta+dtoc(data)"},
              {"tab_kur", "tab_kur2", "dtoc(data)+waluta"}};
    return d;
}

// Order headers: number right-aligned in 6 characters and a date-time key.
inline store::table_def arch_def() {
    store::table_def d;
    d.name = "ZAM_ARCH";
    d.fields = {fld("DATA", 'D', 8), fld("NUM_EWID", 'N', 6), fld("TIME_REJ", 'T', 8),
                fld("WARTOSC", 'N', 12, 2)};
    d.tags = {{"zam_arch", "zam_arc2", "STR(num_ewid,6)+TTOC(time_rej)"}};
    return d;
}

// A price list keyed by the upper-cased code and name.
inline store::table_def ceny_def() {
    store::table_def d;
    d.name = "CENY";
    d.fields = {fld("KOD_PROD", 'C', 10), fld("NAZWA", 'C', 20), fld("CENA", 'N', 10, 2)};
    d.tags = {{"ceny", "ceny1", "upper(kod_prod)"}, {"ceny", "ceny2", "upper(nazwa)"}};
    return d;
}

inline date_time ymd(int y, int m, int d) {
    return {y, m, d, 0, 0, 0};
}

// Creates def with its tags in db; fails the test when it cannot.
inline void create_with_tags(store::database& db, const store::table_def& def) {
    ASSERT_TRUE(db.create_table(def)) << def.name;
    for (const auto& t : def.tags) ASSERT_TRUE(db.create_tag(def.name, t)) << t.name;
}

enum class engine_kind { sqlite, postgresql };

inline std::string engine_name(const ::testing::TestParamInfo<engine_kind>& i) {
    return i.param == engine_kind::sqlite ? "sqlite" : "postgresql";
}

template <class Base>
struct engine_fixture : Base {
    temp_dir dir;
    recording_sink sink;
    std::unique_ptr<store::database> db;
    std::string server;  // the connection string of the PostgreSQL container

    virtual engine_kind kind() const { return engine_kind::sqlite; }

    void SetUp() override {
        if (kind() == engine_kind::postgresql) {
            std::string why;
            server = fresh_pg_schema(&why);
            if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
        }
        db = open(store::access::shared, true);
        ASSERT_NE(db, nullptr);
    }
    // Opens the test's container once more (another copy of the program).
    std::unique_ptr<store::database> open(store::access m, bool create, error_sink& errors) {
        if (!server.empty()) return store::database::open_server(server, "CEN", m, create, errors);
        return store::database::open_container(dir.str(), "CEN", m, create, errors);
    }
    std::unique_ptr<store::database> open(store::access m, bool create = false) {
        return open(m, create, sink);
    }
    std::unique_ptr<store::table> make(const store::table_def& def,
                                       store::access m = store::access::shared) {
        create_with_tags(*db, def);
        return db->open(def.name, m);
    }
};

// A container of the SQLite engine.
struct engine_test : engine_fixture<::testing::Test> {};

// A container of each engine in turn: INSTANTIATE_ENGINES(suite) runs a
// suite of TEST_Ps on both.
struct engine_both_test : engine_fixture<::testing::TestWithParam<engine_kind>> {
    engine_kind kind() const override { return GetParam(); }
};

#define INSTANTIATE_ENGINES(suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        engines, suite,                                                                            \
        ::testing::Values(::orb::test::engine_kind::sqlite, ::orb::test::engine_kind::postgresql), \
        ::orb::test::engine_name)

}  // namespace orb::test
