// The keyed merge of imports on either engine: the record it finds for a
// key (by index probe or from the key map, which must agree), unchanged
// records left alone, the old value carried over, bad values refused,
// batches committed whole, and copies merging into one table at once (the
// merge lock is the engine's: a lock file, or the server's advisory lock).
// The journal's checkpoints around a held bulk load are the SQLite engine's
// own: that case runs on it alone, at the end.
#include "store/bulk_merge.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <set>
#include <utility>

#include "common/codepage.h"
#include "engine_fixture.h"

namespace orb::test {
namespace {

using store::merge_outcome;
using store::value;

// The widths and tags here carry the tests: NAZWA takes 20 characters, CENA ten with two decimals,
// and the two tags give order 1 by code, order 2 by name and the two indexes that the bulk load
// test counts.
store::table_def list_def() {
    store::table_def d;
    d.name = "LISTA";
    d.fields = {fld("KOD_PROD", 'C', 10), fld("NAZWA", 'C', 20), fld("CENA", 'N', 10, 2),
                fld("CENA_OLD", 'N', 10, 2)};
    d.tags = {{"lista", "lista1", "upper(kod_prod)"}, {"lista", "lista2", "upper(nazwa)"}};
    return d;
}

// The order of written fixes the order of the values in each merge call: name, price, old price.
// KOD_PROD is listed for inserts alone, so a record found by its key keeps the code it has, as
// "abcdef1" does when merged with "ABCDEF". A key_length below 10 looks records up by the start of
// their code.
store::merge_spec spec(size_t key_length = 10) {
    store::merge_spec s;
    s.table = "LISTA";
    s.key_length = key_length;
    s.written = {"NAZWA", "CENA", "CENA_OLD"};
    s.on_insert = {"KOD_PROD"};
    // On a change the price found in the record goes to CENA_OLD, whatever the caller gives for
    // that field: a record at 3 merged with 10 ends with price 10 and old price 3.
    s.old_from = "CENA";
    s.old_into = "CENA_OLD";
    return s;
}

// Counts bytes, and cuts a longer text. That equals characters for plain ASCII only: "ŁÓDŹ" is 4
// characters but 7 bytes, so keys with Polish letters go through utf8_pad instead.
std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// A container with LISTA and its two tags, open as t.
template <class Base>
struct merge_fixture : Base {
    std::unique_ptr<store::table> t;
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) return;
        t = this->make(list_def());
        ASSERT_TRUE(t);
    }
    void add(const std::string& code, const std::string& name, double price) {
        ASSERT_TRUE(t->append({{"KOD_PROD", code}, {"NAZWA", name}, {"CENA", price}}));
    }
    // One record merged under the lookup key key (code goes into a record
    // that is added).
    merge_outcome merge(store::bulk_merge& m, const std::string& key, const std::string& name,
                        double price, const std::string& code) {
        std::vector<value> v = {name, price, 0.0};
        return m.merge(key, v, {code});
    }
    merge_outcome merge(store::bulk_merge& m, const std::string& code, const std::string& name,
                        double price) {
        return merge(m, pad(code, 10), name, price, code);
    }
    // The rows of a query, their values joined by blanks, without the header.
    std::vector<std::string> rows_of(const std::string& sql) {
        std::vector<std::string> rows;
        bool header = true;
        EXPECT_TRUE(this->db
                        ->exec_sql(sql,
                                   [&](const std::vector<std::string>& r) {
                                       if (std::exchange(header, false)) return;
                                       std::string line;
                                       for (const auto& v : r)
                                           line += (line.empty() ? "" : " ") + v;
                                       rows.push_back(line);
                                   })
                        .ok());
        return rows;
    }
    // Name, price and old price (in hundredths) of the first live record of
    // code, "none" when absent.
    std::string item(const std::string& code) {
        t->set_order(1);
        if (!t->seek(pad(code, 10))) return "none";
        const std::string n = t->text("NAZWA");
        return n.substr(0, n.find_last_not_of(' ') + 1) + " " +
               std::to_string(static_cast<int>(std::lround(t->number("CENA") * 100))) + " " +
               std::to_string(static_cast<int>(std::lround(t->number("CENA_OLD") * 100)));
    }
    int64_t live() {
        int64_t n = 0;
        for (t->go_top(); !t->eof(); t->skip()) ++n;
        return n;
    }
};

struct bulk_merge_test : merge_fixture<engine_both_test> {};
// The SQLite engine's journal around a held load.
struct bulk_merge_sqlite_test : merge_fixture<engine_test> {};

TEST_P(bulk_merge_test, each_record_is_added_changed_or_left_alone_and_carries_its_old_price) {
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("A")},
                           {"NAZWA", std::string("a")},
                           {"CENA", 1.0},
                           {"CENA_OLD", 1.0}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("GONE")}, {"NAZWA", std::string("x")}}));
    ASSERT_TRUE(t->remove());
    t->go_top();
    const std::string too_long(21, 'x');
    struct step {
        const char* code;
        const char* name;
        double price;
        merge_outcome outcome;
    };
    const step steps[] = {
        {"A", "a", 1.001, merge_outcome::unchanged},  // rounds to what is stored
        {"B", "b", 2, merge_outcome::added},
        {"GONE", "new", 3, merge_outcome::added},  // a deleted record is never found
        {"A", "a", 4, merge_outcome::changed},     // old price: the 1.00 it had
        {"B", "b", 5, merge_outcome::changed},     // the record added above is found
        {"C", too_long.c_str(), 1, merge_outcome::failed},
        {"D", "d", 123456789.0, merge_outcome::failed},
    };
    auto m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    for (const step& s : steps) {
        SCOPED_TRACE(s.code);
        EXPECT_EQ(merge(*m, s.code, s.name, s.price), s.outcome);
    }
    EXPECT_EQ(sink.last_number(), err::numeric_overflow);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(m->committed().added, 2);
    EXPECT_EQ(m->committed().changed, 2);
    EXPECT_EQ(m->committed().unchanged, 1);
    m.reset();
    EXPECT_EQ(item("A"), "a 400 100");
    EXPECT_EQ(item("B"), "b 500 200");
    EXPECT_EQ(item("GONE"), "new 300 0");
    EXPECT_EQ(item("C"), "none");
    EXPECT_EQ(t->reccount(), 4);
    EXPECT_EQ(live(), 3);

    // The same file again: only the old prices move.
    m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(merge(*m, "A", "a", 4), merge_outcome::changed);
    EXPECT_EQ(merge(*m, "A", "a", 4), merge_outcome::unchanged);
    ASSERT_TRUE(m->finish());
    m.reset();
    EXPECT_EQ(item("A"), "a 400 400");
}

TEST_P(bulk_merge_test, probes_and_the_key_map_find_the_same_records) {
    // expected records against 40 live ones: 2 probes, 10 the map.
    for (int64_t expected : {2, 10}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
        for (int i = 0; i < 37; ++i) add("FILL" + std::to_string(i), "X", 1);
        add("ABCDEFZ", "later key", 2);
        add("abcdef1", "first key", 3);  // upper-cased key ABCDEF1 sorts first
        add("GONE", "deleted", 4);
        ASSERT_TRUE(t->remove());
        auto m = store::bulk_merge::start(*db, spec(6), expected);
        ASSERT_TRUE(m);
        // A 6-character key finds the first record (in key order) starting with it.
        EXPECT_EQ(merge(*m, "ABCDEF", "found", 10, "ABCDEF"), merge_outcome::changed);
        // A deleted record is not found: a new one is added.
        EXPECT_EQ(merge(*m, pad("GONE", 6), "again", 5, "GONE"), merge_outcome::added);
        // The record just added is found again.
        EXPECT_EQ(merge(*m, pad("GONE", 6), "again", 6, "GONE"), merge_outcome::changed);
        ASSERT_TRUE(m->finish());
        m.reset();
        EXPECT_EQ(item("ABCDEF1"), "found 1000 300");
        EXPECT_EQ(item("ABCDEFZ"), "later key 200 0");
        EXPECT_EQ(item("GONE"), "again 600 500");
        EXPECT_EQ(t->reccount(), 41);
    }
}

TEST_P(bulk_merge_test, unchanged_records_are_not_rewritten) {
    add("A", "same", 2);
    ASSERT_TRUE(t->replace("CENA_OLD", 2.0));
    // A row in log for every update of LISTA, in each engine's own words.
    ASSERT_TRUE(db->exec_sql("CREATE TABLE log(n INTEGER)", {}));
    const std::vector<std::string> logging =
        GetParam() == engine_kind::sqlite
            ? std::vector<std::string>{"CREATE TRIGGER lista_upd AFTER UPDATE ON LISTA BEGIN "
                                       "INSERT INTO log VALUES (1); END"}
            : std::vector<std::string>{
                  "CREATE FUNCTION lista_log() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "INSERT INTO log VALUES (1); RETURN NULL; END $$",
                  "CREATE TRIGGER lista_upd AFTER UPDATE ON LISTA FOR EACH ROW EXECUTE FUNCTION "
                  "lista_log()"};
    for (const auto& sql : logging) ASSERT_TRUE(db->exec_sql(sql, {})) << sql;
    auto count_updates = [&] {
        std::string n;
        EXPECT_TRUE(
            db->exec_sql("SELECT count(*) FROM log", [&](const std::vector<std::string>& r) {
                  n = r[0];
              }).ok());
        return n;
    };
    for (int64_t expected : {1, 100}) {
        auto m = store::bulk_merge::start(*db, spec(), expected);
        ASSERT_TRUE(m);
        // Values given as the store would round them still compare equal.
        EXPECT_EQ(merge(*m, pad("A", 10), "same", 2.001, "A"), merge_outcome::unchanged);
        ASSERT_TRUE(m->finish());
    }
    EXPECT_EQ(count_updates(), "0");
    auto m = store::bulk_merge::start(*db, spec(), 1);
    EXPECT_EQ(merge(*m, pad("A", 10), "same", 2.5, "A"), merge_outcome::changed);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(count_updates(), "1");
}

TEST_P(bulk_merge_test, a_key_held_twice_finds_its_first_live_record_by_probe_and_by_map) {
    // Whole-key lookups: the map is read in record order and must pick the
    // record a seek by tag finds, as a probe does.
    for (int64_t expected : {1, 100}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
        for (int i = 0; i < 20; ++i) add("FILL" + std::to_string(i), "X", 1);
        add("łódź", "first", 1);
        add("ŁÓDŹ", "second", 2);
        add("dup", "gone", 3);
        ASSERT_TRUE(t->remove());
        add("DUP", "live", 4);
        add("Dup", "later", 5);
        t.reset();
        {
            auto m = store::bulk_merge::start(*db, spec(), expected);
            ASSERT_TRUE(m);
            EXPECT_EQ(merge(*m, utf8_pad("ŁÓDŹ", 10), "first", 7, "x"), merge_outcome::changed);
            EXPECT_EQ(merge(*m, pad("DUP", 10), "live", 8, "x"), merge_outcome::changed);
            ASSERT_TRUE(m->finish());
        }
        EXPECT_EQ(rows_of("SELECT NAZWA, CAST(round(CENA * 100) AS INTEGER), CAST(round(CENA_OLD * "
                          "100) AS INTEGER) FROM LISTA WHERE NAZWA <> 'X' ORDER BY recno"),
                  (std::vector<std::string>{"first 700 100", "second 200 0", "gone 300 0",
                                            "live 800 400", "later 500 0"}));
        EXPECT_TRUE(sink.reports.empty());
        t = db->open("LISTA", store::access::shared);
        ASSERT_TRUE(t);
    }
}

TEST_P(bulk_merge_test, texts_are_measured_in_characters_and_stored_without_trailing_blanks) {
    struct text_case {
        std::string name;
        bool fits;
        std::string stored;
    } cases[] = {
        {"abc   ", true, "abc"},
        {"  lead", true, "  lead"},
        {std::string(20, 'n'), true, std::string(20, 'n')},
        {std::string(20, 'n') + "   ", true, std::string(20, 'n')},
        {"źdźbło żółte ąęćńśł", true, "źdźbło żółte ąęćńśł"},    // 19 characters
        {"źdźbło żółte ąęćńśłó", true, "źdźbło żółte ąęćńśłó"},  // 20, 31 bytes
        {"źdźbło żółte ąęćńśłóż", false, ""},                    // 21
        {"", true, ""},
    };
    auto m = store::bulk_merge::start(*db, spec(), 1);
    ASSERT_TRUE(m);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "T" + std::to_string(++n);
        EXPECT_EQ(merge(*m, pad(code, 10), c.name, 1, code),
                  c.fits ? merge_outcome::added : merge_outcome::failed);
        if (!c.fits) {
            EXPECT_EQ(sink.last_number(), err::numeric_overflow);
        }
    }
    ASSERT_TRUE(m->finish());
    m.reset();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            rows_of("SELECT '[' || NAZWA || ']' FROM LISTA WHERE KOD_PROD = 'T" +
                    std::to_string(++n) + "'"),
            c.fits ? std::vector<std::string>{"[" + c.stored + "]"} : std::vector<std::string>{});
    }
}

TEST_P(bulk_merge_test, dates_are_stored_as_days_and_a_date_that_does_not_exist_is_refused) {
    store::table_def d;
    d.name = "DATY";
    d.fields = {fld("KOD", 'C', 6), fld("DATA_UPD", 'D', 8)};
    d.tags = {{"daty", "daty1", "upper(kod)"}};
    auto dt = make(d);
    ASSERT_TRUE(dt);
    dt.reset();
    store::merge_spec s;
    s.table = "DATY";
    s.key_length = 6;
    s.written = {"DATA_UPD"};
    s.on_insert = {"KOD"};
    struct date_case {
        date_time v;
        bool fits;
        std::string stored;
    } cases[] = {
        {date_time{}, true, "NULL"},
        {ymd(2026, 3, 14), true, "2026-03-14"},
        {date_time{2026, 3, 14, 23, 59, 58}, true, "2026-03-14"},
        {ymd(2024, 2, 29), true, "2024-02-29"},
        {ymd(1, 1, 1), true, "0001-01-01"},
        {ymd(2026, 2, 29), false, ""},
        {ymd(2026, 13, 1), false, ""},
        {ymd(10000, 1, 1), false, ""},
    };
    auto m = store::bulk_merge::start(*db, s, 1);
    ASSERT_TRUE(m);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++n);
        std::vector<value> v = {c.v};
        EXPECT_EQ(m->merge(pad("D" + std::to_string(n), 6), v, {"D" + std::to_string(n)}),
                  c.fits ? merge_outcome::added : merge_outcome::failed);
    }
    ASSERT_TRUE(m->finish());
    m.reset();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++n);
        EXPECT_EQ(rows_of("SELECT coalesce(DATA_UPD, 'NULL') FROM DATY WHERE KOD = 'D" +
                          std::to_string(n) + "'"),
                  c.fits ? std::vector<std::string>{c.stored} : std::vector<std::string>{});
    }
}

TEST_P(bulk_merge_test, an_unknown_table_or_field_gives_no_merge) {
    store::merge_spec s = spec();
    s.table = "NO_SUCH";
    EXPECT_FALSE(store::bulk_merge::start(*db, s, 1));
    s = spec();
    s.written.push_back("NO_FIELD");
    EXPECT_FALSE(store::bulk_merge::start(*db, s, 1));
    EXPECT_EQ(sink.reports.size(), 2u);
}

TEST_P(bulk_merge_test, every_full_batch_is_committed_and_an_open_one_is_not) {
    store::merge_spec s = spec();
    s.batch = 2;
    auto m = store::bulk_merge::start(*db, s, 5);
    ASSERT_TRUE(m);
    for (const char* code : {"A", "B", "C"})
        EXPECT_EQ(merge(*m, code, code, 1), merge_outcome::added);
    recording_sink other_sink;
    auto other = open(store::access::shared, false, other_sink);
    ASSERT_TRUE(other);
    auto seen = [&] { return other->open("LISTA", store::access::shared)->reccount(); };
    EXPECT_EQ(seen(), 2);
    EXPECT_EQ(m->committed().added, 2);
    ASSERT_TRUE(m->finish());
    EXPECT_EQ(seen(), 3);
}

TEST_P(bulk_merge_test, the_same_values_again_move_only_the_old_value_even_when_a_code_repeats) {
    for (int64_t expected : {1, 100}) {  // probes, then the key map
        SCOPED_TRACE(expected);
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
        for (int i = 0; i < 20; ++i) add("FILL" + std::to_string(i), "X", 1);
        {
            auto m = store::bulk_merge::start(*db, spec(), expected);
            EXPECT_EQ(merge(*m, pad("A", 10), "a", 1, "A"), merge_outcome::added);
            EXPECT_EQ(merge(*m, pad("B", 10), "b", 3, "B"), merge_outcome::added);
            ASSERT_TRUE(m->finish());
        }
        auto m = store::bulk_merge::start(*db, spec(), expected);
        // Unchanged but for the old value; then A again with a new price: the
        // old value of that write is the price A had before it.
        EXPECT_EQ(merge(*m, pad("A", 10), "a", 1, "A"), merge_outcome::changed);
        EXPECT_EQ(merge(*m, pad("B", 10), "b", 3, "B"), merge_outcome::changed);
        EXPECT_EQ(merge(*m, pad("A", 10), "a", 2, "A"), merge_outcome::changed);
        ASSERT_TRUE(m->finish());
        m.reset();
        EXPECT_EQ(item("A"), "a 200 100");
        EXPECT_EQ(item("B"), "b 300 300");
    }
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(bulk_merge_test, a_held_load_still_refuses_what_does_not_fit_and_leaves_the_checks_on) {
    store::merge_spec s = spec();
    s.bulk_load = true;
    s.bulk_threshold = 1;
    t.reset();
    // A raw write of a name wider than its field must be refused by the
    // table itself once the load is over, however it ended.
    auto wide_write_refused = [&] {
        return !db->exec_sql(
            "INSERT INTO LISTA(KOD_PROD, NAZWA) VALUES ('W', '" + std::string(21, 'x') + "')", {});
    };
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "dropped");
        {
            auto m = store::bulk_merge::start(*db, s, 10);
            ASSERT_TRUE(m);
            EXPECT_EQ(merge(*m, pad("BIG", 10), "big", 123456789.0, "BIG"), merge_outcome::failed);
            EXPECT_EQ(merge(*m, pad("LONG", 10), std::string(21, 'n'), 1.0, "LONG"),
                      merge_outcome::failed);
            EXPECT_EQ(merge(*m, pad("OK", 10), "ok", 1.0, "OK"), merge_outcome::added);
            if (finished) {
                ASSERT_TRUE(m->finish());
            }
        }
        sink.reports.clear();
        EXPECT_TRUE(wide_write_refused());
        std::string n;
        EXPECT_TRUE(
            db->exec_sql("SELECT count(*) FROM LISTA", [&](const std::vector<std::string>& r) {
                  n = r[0];
              }).ok());
        EXPECT_EQ(n, "1");
        sink.reports.clear();
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
    }
}

// How the held load drops and builds the indexes is bulk_load_engines_test's;
// here: the caller's own cursor keeps the table from being held, and a held
// load carries the old values as any merge does.
TEST_P(bulk_merge_test,
       a_bulk_load_under_the_callers_cursor_keeps_its_indexes_and_old_values_move) {
    auto indexes = [&] {
        std::string n;
        const std::string sql =
            GetParam() == engine_kind::sqlite
                ? "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'LISTA#%'"
                : "SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                  "indexname LIKE 'lista#%'";
        EXPECT_TRUE(db->exec_sql(sql, [&](const std::vector<std::string>& r) { n = r[0]; }).ok());
        return n;
    };
    ASSERT_EQ(indexes(), "2");
    store::merge_spec s = spec();
    s.bulk_load = true;
    s.bulk_threshold = 1;
    s.batch = 2;
    // With our own cursor open the table cannot be held: the load goes on
    // with its indexes, silently.
    {
        auto m = store::bulk_merge::start(*db, s, 10);
        ASSERT_TRUE(m);
        EXPECT_EQ(merge(*m, pad("K1", 10), "zeta", 1, "K1"), merge_outcome::added);
        EXPECT_EQ(indexes(), "2");
        ASSERT_TRUE(m->finish());
        EXPECT_TRUE(sink.reports.empty());
        EXPECT_EQ(indexes(), "2");
    }
    ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
    t.reset();
    {
        auto m = store::bulk_merge::start(*db, s, 10);
        ASSERT_TRUE(m);
        for (const char* code : {"K3", "K1", "K2"})
            EXPECT_EQ(merge(*m, pad(code, 10), std::string("n") + code, 1, code),
                      merge_outcome::added);
        EXPECT_EQ(indexes(), "0");  // held
        EXPECT_EQ(merge(*m, pad("K1", 10), "alfa", 5, "K1"), merge_outcome::changed);
        ASSERT_TRUE(m->finish());
    }
    EXPECT_EQ(indexes(), "2");
    EXPECT_TRUE(sink.reports.empty());
    t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(item("K1"), "alfa 500 100");
    EXPECT_EQ(t->reccount(), 3);
}

// Two copies importing the same new list at once: the second waits for the
// first and then finds every record it added, so each code is stored once.
TEST_P(bulk_merge_test, two_copies_merging_one_list_at_once_store_every_code_once) {
    t.reset();
    constexpr int copies = 2, codes = 300;
    std::vector<pid_t> kids;
    for (int c = 0; c < copies; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            null_error_sink s;
            auto d = open(store::access::shared, false, s);
            store::merge_spec sp = spec();
            sp.batch = 50;
            auto m = d ? store::bulk_merge::start(*d, sp, codes) : nullptr;
            int done = 0;
            for (int i = 0; m && i < codes; ++i) {
                std::vector<value> v = {std::string("n"), 1.0 * c, 0.0};
                const std::string code = "K" + std::to_string(i);
                const merge_outcome o = m->merge(pad(code, 10), v, {code});
                done += o != merge_outcome::failed && o != merge_outcome::ended;
            }
            const bool ok = m && m->finish() && done == codes && s.count == 0;
            _exit(ok ? 0 : 1);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
    t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), codes);
    std::set<std::string> distinct;
    for (t->go_top(); !t->eof(); t->skip()) distinct.insert(t->text("KOD_PROD"));
    EXPECT_EQ(distinct.size(), static_cast<size_t>(codes));
}

// A copy killed in the middle of an import leaves the batches it committed
// and nothing of the one it was writing.
TEST_P(bulk_merge_test, a_copy_killed_mid_import_leaves_its_committed_batches_whole) {
    t.reset();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        null_error_sink s;
        auto d = open(store::access::shared, false, s);
        store::merge_spec sp = spec();
        sp.batch = 100;
        auto m = d ? store::bulk_merge::start(*d, sp, 1000) : nullptr;
        for (int i = 0; m && i < 250; ++i) {
            std::vector<value> v = {std::string("n"), 1.0, 0.0};
            const std::string code = "K" + std::to_string(i);
            m->merge(pad(code, 10), v, {code});
        }
        (void)!write(ready[1], "x", 1);
        pause();  // killed here, 50 records into its third batch
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(pid, SIGKILL);
    int st = 0;
    waitpid(pid, &st, 0);
    close(ready[0]);
    close(ready[1]);
    t = db->open("LISTA", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 200);
    // The table takes the next import at once: the killed copy's merge lock
    // went with it.
    auto m = store::bulk_merge::start(*db, spec(), 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(merge(*m, "K249", "n", 1), merge_outcome::added);
    // Found, not added again (only its old price moves).
    EXPECT_EQ(merge(*m, "K0", "n", 1), merge_outcome::changed);
    ASSERT_TRUE(m->finish());
}

INSTANTIATE_ENGINES(bulk_merge_test);

TEST_F(bulk_merge_sqlite_test, a_held_load_gives_the_container_back_its_automatic_checkpoints) {
    store::merge_spec s = spec();
    s.bulk_load = true;
    s.bulk_threshold = 1;
    s.batch = 2;
    t.reset();
    auto autocheckpoint = [&] { return rows_of("PRAGMA wal_autocheckpoint"); };
    ASSERT_EQ(rows_of("PRAGMA wal_autocheckpoint=555"), std::vector<std::string>{"555"});
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "dropped");
        {
            auto m = store::bulk_merge::start(*db, s, 10);
            ASSERT_TRUE(m);
            for (const char* code : {"A", "B", "C", "D", "E"})
                EXPECT_EQ(merge(*m, pad(code, 10), code, 1, code), merge_outcome::added);
            if (finished) {
                ASSERT_TRUE(m->finish());
            }
        }
        EXPECT_EQ(autocheckpoint(), std::vector<std::string>{"555"});
        EXPECT_EQ(rows_of("SELECT count(*) FROM LISTA"), std::vector<std::string>{"5"});
        EXPECT_TRUE(sink.reports.empty());
        ASSERT_TRUE(db->exec_sql("DELETE FROM LISTA", {}));
    }
}

}  // namespace
}  // namespace orb::test
