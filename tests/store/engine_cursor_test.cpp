// Cursor movement: top and bottom, skip across deleted and filtered records,
// seek exact, near and descending, fetch windows, positions, pack and zap.
#include <cmath>

#include "store/catalogue.h"
#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/error_map.h"
#include "store/table.h"

namespace orb::store {
namespace {

using test::ymd;

struct cursor_test : test::engine_both_test {
    std::unique_ptr<table> t;
    // Codes in record order 1..n; the table has tags on upper(kod_prod) and
    // upper(nazwa).
    void fill(const std::vector<std::string>& codes, access m = access::exclusive) {
        test::create_with_tags(*db, test::ceny_def());
        t = db->open("CENY", m);
        ASSERT_NE(t, nullptr);
        double price = 1;
        for (const auto& c : codes)
            ASSERT_TRUE(t->append({{"KOD_PROD", c}, {"NAZWA", "n " + c}, {"CENA", price++}}));
    }
    std::vector<int64_t> walk_forward() {
        std::vector<int64_t> seen;
        for (t->go_top(); !t->eof() && seen.size() < 1000; t->skip()) seen.push_back(t->recno());
        return seen;
    }
    std::vector<int64_t> walk_backward() {
        std::vector<int64_t> seen;
        for (t->go_bottom(); !t->bof() && seen.size() < 1000; t->skip(-1))
            seen.push_back(t->recno());
        return seen;
    }
    using recnos = std::vector<int64_t>;
};

TEST_P(cursor_test, EmptyTableIsAtBothEnds) {
    fill({});
    for (int order : {0, 1}) {
        ASSERT_TRUE(t->set_order(order));
        t->go_top();
        EXPECT_TRUE(t->eof() && t->bof());
        t->go_bottom();
        EXPECT_TRUE(t->eof() && t->bof());
        EXPECT_EQ(t->skip(1), 0);
        EXPECT_EQ(t->recno(), 0);
        EXPECT_TRUE(t->fetch(40).empty());
        EXPECT_EQ(t->text("KOD_PROD"), std::string(10, ' '));
    }
    EXPECT_FALSE(t->seek("A"));
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(cursor_test, SkipPassesOverDeletedRecordsInEveryOrder) {
    fill({"e", "d", "c", "b", "a"});
    ASSERT_TRUE(t->go(2));
    ASSERT_TRUE(t->remove());
    EXPECT_TRUE(t->deleted());
    ASSERT_TRUE(t->go(4));
    ASSERT_TRUE(t->remove());
    EXPECT_EQ(t->reccount(), 5);  // deleted records still count
    EXPECT_EQ(walk_forward(), (recnos{1, 3, 5}));
    EXPECT_EQ(walk_backward(), (recnos{5, 3, 1}));
    ASSERT_TRUE(t->set_order(1));
    EXPECT_EQ(walk_forward(), (recnos{5, 3, 1}));
    ASSERT_TRUE(t->set_order(1, true));
    EXPECT_EQ(walk_forward(), (recnos{1, 3, 5}));
    EXPECT_EQ(walk_backward(), (recnos{5, 3, 1}));
    t->set_show_deleted(true);
    ASSERT_TRUE(t->set_order(0));
    EXPECT_EQ(walk_forward(), (recnos{1, 2, 3, 4, 5}));
    // A deleted record is still reached by its number, and can be recalled.
    t->set_show_deleted(false);
    ASSERT_TRUE(t->go(4));
    ASSERT_TRUE(t->recall());
    EXPECT_EQ(walk_forward(), (recnos{1, 3, 4, 5}));
}

TEST_P(cursor_test, SkipCountsWhatItPassedAndStopsAtTheEnds) {
    fill({"a", "b", "c"});
    t->go_top();
    EXPECT_EQ(t->skip(2), 2);
    EXPECT_EQ(t->recno(), 3);
    EXPECT_EQ(t->skip(5), 0);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->skip(1), 0);  // stays past the end
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->skip(-1), 1);  // from past the end back onto the last record
    EXPECT_EQ(t->recno(), 3);
    EXPECT_EQ(t->skip(-5), 2);
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->skip(1), 1);
    EXPECT_EQ(t->recno(), 1);
}

// Records with equal keys keep their record order, forwards and backwards,
// and a step never skips or repeats one of them.
TEST_P(cursor_test, EqualKeysAreWalkedInRecordOrder) {
    fill({"x", "a", "x", "x", "b", "x"});
    ASSERT_TRUE(t->set_order(1));
    EXPECT_EQ(walk_forward(), (recnos{2, 5, 1, 3, 4, 6}));
    EXPECT_EQ(walk_backward(), (recnos{6, 4, 3, 1, 5, 2}));
    ASSERT_TRUE(t->set_order(1, true));
    EXPECT_EQ(walk_forward(), (recnos{6, 4, 3, 1, 5, 2}));
}

TEST_P(cursor_test, SeekExactNearAndDescending) {
    fill({"AB", "ABD", "B", "C", "abd"});
    struct seek_case {
        const char* prefix;
        bool near, desc;
        bool found;
        int64_t recno;  // 0: at eof
    };
    const seek_case cases[] = {
        {"AB", false, false, true, 1},         {"ABD", false, false, true, 2},
        {"ABC", false, false, false, 0},       {"ABC", true, false, false, 2},
        {"AB ", false, false, true, 1},        {"BA", true, false, false, 4},
        {"D", true, false, false, 0},          {"", false, false, true, 1},
        {"ABD", false, true, true, 5},         {"AB", false, true, true, 5},
        {"ABC", true, true, false, 1},         {"BA", true, true, false, 3},
        {"0", true, true, false, 0},           {"Z", true, true, false, 4},
        {"AB        ", false, false, true, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(t->set_order(1, c.desc));
        t->go_top();
        EXPECT_EQ(t->seek(c.prefix, c.near), c.found) << "'" << c.prefix << "'";
        EXPECT_EQ(t->recno(), c.recno)
            << "'" << c.prefix << "' near " << c.near << " desc " << c.desc;
        EXPECT_EQ(t->eof(), c.recno == 0) << c.prefix;
    }
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(cursor_test, SeekSkipsDeletedAndFilteredRecords) {
    fill({"A1", "A2", "A3"});
    ASSERT_TRUE(t->go(1));
    ASSERT_TRUE(t->remove());
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("A"));
    EXPECT_EQ(t->recno(), 2);
    t->set_filter({{"CENA", condition::gt, 2.0}});
    ASSERT_TRUE(t->seek("A"));
    EXPECT_EQ(t->recno(), 3);
    EXPECT_FALSE(t->seek("A2"));
}

TEST_P(cursor_test, SeekWithoutAnOrderIsReported) {
    fill({"a"});
    EXPECT_FALSE(t->seek("A"));
    EXPECT_EQ(sink.last_number(), err::tag_not_found);
    EXPECT_FALSE(t->set_order(3));
    EXPECT_FALSE(t->set_order("brak"));
    EXPECT_EQ(t->order(), 0);
}

TEST_P(cursor_test, FiltersAreConditionsOnFields) {
    fill({"ab1", "AB2", "xab", "b", "Ab3"});
    struct filter_case {
        std::vector<condition> filter;
        recnos expected;
    };
    const filter_case cases[] = {
        {{{"KOD_PROD", condition::eq, std::string("b")}}, {4}},
        {{{"KOD_PROD", condition::eq, std::string("b    ")}}, {4}},
        {{{"KOD_PROD", condition::starts_with, std::string("AB")}}, {2}},
        {{{"KOD_PROD", condition::starts_with, std::string("ab"), true}}, {1, 2, 5}},
        {{{"kod_prod", condition::contains, std::string("ab")}}, {1, 3}},
        {{{"KOD_PROD", condition::starts_with, std::string("b ")}}, {4}},
        {{{"KOD_PROD", condition::ne, std::string("b")}}, {1, 2, 3, 5}},
        {{{"CENA", condition::ge, 3.0}, {"CENA", condition::lt, 5.0}}, {3, 4}},
        {{{"KOD_PROD", condition::eq, std::string("' OR 1=1 --")}}, {}},
        {{{"NAZWA", condition::contains, std::string("%")}}, {}},
    };
    for (const auto& c : cases) {
        t->set_filter(c.filter);
        EXPECT_EQ(walk_forward(), c.expected) << c.filter.front().field;
    }
    EXPECT_TRUE(sink.reports.empty());
    // A filter that cannot be built is reported and lets nothing through.
    t->set_filter({{"NIEMA", condition::eq, std::string("x")}});
    EXPECT_EQ(sink.last_number(), err::variable_not_found);
    EXPECT_EQ(walk_forward(), recnos{});
    t->set_filter({{"CENA", condition::eq, std::string("x")}});
    EXPECT_EQ(sink.last_number(), err::numeric_overflow);
    EXPECT_EQ(walk_forward(), recnos{});
    t->set_filter({});
    EXPECT_EQ(walk_forward(), (recnos{1, 2, 3, 4, 5}));
}

TEST_P(cursor_test, DateFiltersTreatEmptyDatesAsEarliest) {
    test::create_with_tags(*db, test::kur_def());
    t = db->open("TAB_KUR", access::shared);
    ASSERT_TRUE(t->append({{"DATA", ymd(2020, 5, 1)}}));
    ASSERT_TRUE(t->append({}));
    ASSERT_TRUE(t->append({{"DATA", ymd(2021, 1, 1)}}));
    t->set_filter({{"DATA", condition::eq, date_time{}}});
    EXPECT_EQ(walk_forward(), recnos{2});
    t->set_filter({{"DATA", condition::lt, ymd(2021, 1, 1)}});
    EXPECT_EQ(walk_forward(), (recnos{1, 2}));
    t->set_filter({{"DATA", condition::gt, date_time{}}});
    EXPECT_EQ(walk_forward(), (recnos{1, 3}));
}

TEST_P(cursor_test, FetchReadsAWindowWithoutMoving) {
    fill({"e", "d", "c", "b", "a"});
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("C"));
    auto rows = t->fetch(40);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].recno, 3);
    EXPECT_EQ(rows[2].recno, 1);
    EXPECT_EQ(std::get<std::string>(rows[0].values[0]), "c         ");
    rows = t->fetch(-2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].recno, 3);
    EXPECT_EQ(rows[1].recno, 4);
    EXPECT_EQ(t->recno(), 3);
    // From past the end, a backward window shows the last records.
    t->go_bottom();
    t->skip();
    ASSERT_TRUE(t->eof());
    rows = t->fetch(-2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].recno, 1);
    EXPECT_TRUE(t->fetch(2).empty());
}

// A row as a grid sees it: its number and code.
using shown = std::vector<std::pair<int64_t, std::string>>;
shown rows_of(const std::vector<row>& rows) {
    shown out;
    for (const auto& r : rows) out.emplace_back(r.recno, std::get<std::string>(r.values[0]));
    return out;
}

TEST_P(cursor_test, ASeekWindowAnswersWhatASeekAndItsFetchesWould) {
    // Codes with repeats, deleted records among them, at both ends.
    fill({"m", "c", "x", "c", "a", "p", "b", "z", "n", "c", "a", "z"}, access::shared);
    for (int64_t r : {4, 7, 12}) {
        ASSERT_TRUE(t->go(r));
        ASSERT_TRUE(t->remove());
    }
    // The same table without a window: what every answer must be.
    auto plain = db->open("CENY", access::shared);
    ASSERT_NE(plain, nullptr);
    t->set_seek_window(2, 3);
    for (bool filtered : {false, true})
        for (bool desc : {false, true})
            for (bool near : {false, true})
                for (const char* prefix : {"", "A", "C", "D", "N", "Z", "ZZ", "0"}) {
                    SCOPED_TRACE(std::string(prefix) + (desc ? " desc" : "") +
                                 (near ? " near" : "") + (filtered ? " filtered" : ""));
                    for (table* c : {t.get(), plain.get()}) {
                        ASSERT_TRUE(c->set_order(1, desc));
                        c->set_filter(filtered
                                          ? std::vector<condition>{{"CENA", condition::ne, 3.0}}
                                          : std::vector<condition>{});
                    }
                    // Within the window, past it, the other way, and the
                    // same way again.
                    // Each cursor's reads one after the other: anything run
                    // between a seek and its fetches reads them again.
                    for (int n : {1, 3, 5, -1, -3, -5}) {
                        SCOPED_TRACE(n);
                        auto answers = [&](table& c) {
                            std::vector<std::string> out{c.seek(prefix, near) ? "found" : "not",
                                                         std::to_string(c.recno()),
                                                         c.eof() ? "eof" : "", c.key()};
                            for (int m : {n, -3, n}) {
                                out.push_back("fetch " + std::to_string(m));
                                for (const auto& [r, code] : rows_of(c.fetch(m)))
                                    out.push_back(std::to_string(r) + " " + code);
                            }
                            out.push_back(std::to_string(c.recno()));
                            return out;
                        };
                        const auto windowed = answers(*t);
                        EXPECT_EQ(windowed, answers(*plain));
                    }
                }
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(cursor_test, ASeekWindowGivesWayToChangesMadeAfterTheSeek) {
    fill({"a", "b", "c", "d", "e"}, access::shared);
    ASSERT_TRUE(t->set_order(1));
    t->set_seek_window(1, 3);
    auto nazwa = [](const std::vector<row>& rows, size_t i) {
        return i < rows.size() ? std::get<std::string>(rows[i].values[1]) : std::string("?");
    };
    // Written through another cursor of this copy between the seek and the fetch.
    auto other = db->open("CENY", access::shared);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(t->seek("B"));
    ASSERT_TRUE(other->go(3));
    ASSERT_TRUE(other->replace("NAZWA", std::string("zmieniona")));
    ASSERT_TRUE(other->go(1));
    ASSERT_TRUE(other->remove());
    EXPECT_EQ(nazwa(t->fetch(3), 1), "zmieniona" + std::string(11, ' '));
    EXPECT_EQ(rows_of(t->fetch(-2)).size(), 1u);  // the deleted record before it is gone
    // Written by another copy after the window was read: the next fetch reads
    // again.
    auto copy = open(access::shared);
    ASSERT_NE(copy, nullptr);
    auto theirs = copy->open("CENY", access::shared);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(t->seek("C"));
    EXPECT_EQ(nazwa(t->fetch(3), 1), "n d" + std::string(17, ' '));
    ASSERT_TRUE(theirs->go(4));
    ASSERT_TRUE(theirs->replace("NAZWA", std::string("ich")));
    EXPECT_EQ(nazwa(t->fetch(3), 1), "ich" + std::string(17, ' '));
    // Moving and coming back reads again too.
    ASSERT_TRUE(t->seek("C"));
    ASSERT_TRUE(theirs->go(2));
    ASSERT_TRUE(theirs->replace("NAZWA", std::string("ich b")));
    t->skip(0);
    EXPECT_EQ(nazwa(t->fetch(-2), 1), "ich b" + std::string(15, ' '));
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(cursor_test, FetchFromReadsFromAKeyWithoutMoving) {
    fill({"d", "b", "c", "b", "a"});
    ASSERT_TRUE(t->go(2));
    ASSERT_TRUE(t->remove());
    ASSERT_TRUE(t->go(3));
    EXPECT_TRUE(t->fetch_from("B", 3).empty());  // record order: no key to start from
    ASSERT_TRUE(t->set_order(1));
    struct c {
        bool desc;
        const char* key;
        int n;
        recnos want;
    } cases[] = {
        {false, "B", 2, {4, 3}},             // the deleted "b" is passed over
        {false, "", 9, {5, 4, 3, 1}},        // everything
        {false, "BA", 9, {3, 1}},            // between keys
        {false, "E", 9, {}},                 // past the last key
        {true, "C         ", 9, {3, 4, 5}},  // descending: at or before the key
        {true, "B", 9, {5}},                 // "B         " sorts after "B"
        {true, "", 9, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.key) + (k.desc ? " desc" : ""));
        ASSERT_TRUE(t->set_order(1, k.desc));
        recnos got;
        for (const auto& r : t->fetch_from(k.key, k.n)) got.push_back(r.recno);
        EXPECT_EQ(got, k.want);
        EXPECT_EQ(t->recno(), 3);
    }
    // Past the end it stays past the end.
    ASSERT_TRUE(t->set_order(1));
    t->go_bottom();
    t->skip();
    ASSERT_TRUE(t->eof());
    EXPECT_EQ(t->fetch_from("A", 2).size(), 2u);
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(cursor_test, RowsCarryTheMarkOfTheKeysOfAnotherTable) {
    fill({"AB", "ABC",
          "\xc5\x81\xc3\xb3"
          "d\xc5\xba",
          "X", "", "ABCD", "ABCDE", "Q"},
         access::shared);
    // Pairs keyed on their first code, as ZAMIEN is.
    const auto zamien = *find_table("ZAMIEN");
    auto pairs = make(zamien);
    ASSERT_NE(pairs, nullptr);
    for (const char* code : {"AB", "ABCDX",
                             "\xc5\x81\xc3\xb3"
                             "d\xc5\xba",
                             "X", "ABCD"})
        ASSERT_TRUE(
            pairs->append({{"KOD_PROD", std::string(code)}, {"KOD_PROD_Z", std::string("Z")}}));
    ASSERT_TRUE(pairs->set_order(1));
    ASSERT_TRUE(pairs->seek("X"));
    ASSERT_TRUE(pairs->remove());  // a deleted pair marks nothing
    auto marks = [&](int n) {
        std::string out;
        for (const auto& r : t->fetch(n)) out += r.marked ? 'M' : '.';
        return out;
    };
    ASSERT_TRUE(t->set_order(0));
    t->go_top();
    EXPECT_EQ(marks(9), "........");  // no mark asked for
    ASSERT_TRUE(t->set_key_mark(key_mark{"ZAMIEN", 1, "KOD_PROD", 20}));
    // AB and the Polish code have pairs; ABC is only the start of one.
    EXPECT_EQ(marks(9), "M.M..M..");
    t->go_bottom();
    EXPECT_EQ(marks(-3), "..M");
    // A text longer than the width is never marked, though its start is a code.
    ASSERT_TRUE(t->set_key_mark(key_mark{"ZAMIEN", 1, "KOD_PROD", 4}));
    t->go_top();
    EXPECT_EQ(marks(9), "M.M..M..");  // ABCDE would be, cut to ABCD
    // The rows of a seek window carry it too, both ways; a pair another copy
    // adds shows at the next read.
    ASSERT_TRUE(t->set_key_mark(key_mark{"ZAMIEN", 1, "KOD_PROD", 20}));
    ASSERT_TRUE(t->set_order(1));
    t->set_seek_window(2, 3);
    ASSERT_TRUE(t->seek("ABCD"));
    EXPECT_EQ(marks(3), "M..");   // ABCD, ABCDE, Q
    EXPECT_EQ(marks(-3), "M.M");  // ABCD, ABC, AB
    auto copy = open(access::shared);
    ASSERT_NE(copy, nullptr);
    auto theirs = copy->open("ZAMIEN", access::shared);
    ASSERT_NE(theirs, nullptr);
    ASSERT_TRUE(
        theirs->append({{"KOD_PROD", std::string("ABCDE")}, {"KOD_PROD_Z", std::string("Z")}}));
    ASSERT_TRUE(t->seek("ABCD"));
    EXPECT_EQ(marks(2), "MM");
    // What cannot be marked is refused and leaves the rows unmarked.
    for (const key_mark& bad :
         {key_mark{"NIEMA", 1, "KOD_PROD", 20}, key_mark{"ZAMIEN", 3, "KOD_PROD", 20},
          key_mark{"ZAMIEN", 1, "NIEMA", 20}, key_mark{"ZAMIEN", 1, "CENA", 20}}) {
        EXPECT_FALSE(t->set_key_mark(bad)) << bad.table << bad.tag << bad.field;
        t->go_top();
        EXPECT_EQ(marks(2), "..");
    }
    EXPECT_TRUE(t->set_key_mark(std::nullopt));
}

TEST_P(cursor_test, PositionEstimateRunsFromTopToBottom) {
    std::vector<std::string> codes;
    for (int i = 0; i < 100; ++i)
        codes.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    fill(codes);
    for (int order : {0, 1}) {
        for (bool desc : {false, true}) {
            ASSERT_TRUE(t->set_order(order, desc));
            t->go_top();
            EXPECT_NEAR(t->position_estimate(), 0.0, 0.05) << order << desc;
            t->go_bottom();
            EXPECT_NEAR(t->position_estimate(), 1.0, 0.05) << order << desc;
            t->go_top();
            t->skip(50);
            EXPECT_NEAR(t->position_estimate(), 0.5, 0.2) << order << desc;
        }
    }
}

TEST_P(cursor_test, PackDropsDeletedRecordsAndRenumbers) {
    fill({"a", "b", "c", "d"});
    for (int64_t r : {1, 3}) {
        ASSERT_TRUE(t->go(r));
        ASSERT_TRUE(t->remove());
    }
    ASSERT_TRUE(t->pack());
    EXPECT_EQ(t->reccount(), 2);
    t->set_show_deleted(true);
    EXPECT_EQ(walk_forward(), (recnos{1, 2}));
    ASSERT_TRUE(t->go(2));
    EXPECT_EQ(t->text("KOD_PROD"), "d         ");
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("D"));
    EXPECT_EQ(t->recno(), 2);
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("e")}}));
    EXPECT_EQ(t->recno(), 3);
    ASSERT_TRUE(t->zap());
    EXPECT_EQ(t->reccount(), 0);
    EXPECT_TRUE(t->eof() && t->bof());
    ASSERT_TRUE(t->append_blank());
    EXPECT_EQ(t->recno(), 1);
}

TEST_P(cursor_test, PackAndZapNeedExclusiveUse) {
    fill({"a"}, access::shared);
    ASSERT_TRUE(t->remove());
    EXPECT_FALSE(t->pack());
    EXPECT_EQ(sink.last_number(), err::exclusive_required);
    EXPECT_FALSE(t->zap());
    EXPECT_EQ(t->reccount(), 1);
}

TEST_P(cursor_test, ReplaceChangesTheCurrentRecordAndItsKeys) {
    fill({"b", "a"});
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("A"));
    ASSERT_TRUE(t->replace({{"KOD_PROD", std::string("z")}, {"CENA", 9.999}}));
    EXPECT_EQ(t->key(), "Z         ");
    EXPECT_DOUBLE_EQ(t->number("CENA"), 10.0);
    t->go_top();
    EXPECT_EQ(t->recno(), 1);
    t->go_bottom();
    EXPECT_EQ(t->recno(), 2);
    EXPECT_FALSE(t->replace("NIEMA", std::string("x")));
    EXPECT_EQ(sink.last_number(), err::variable_not_found);
}

INSTANTIATE_ENGINES(cursor_test);

}  // namespace
}  // namespace orb::store
