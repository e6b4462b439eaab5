// Key expressions: the SQL translation and the C++ evaluation give the same
// fixed-width texts, and the tags order and find records by them.
#include "common/codepage.h"
#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/key_expr.h"
#include "store/table.h"

namespace orb::store {
namespace {

// Keys stored by either engine.
struct keys_test : test::engine_both_test {};
using test::fld;
using test::ymd;

table_def sample_def() {
    table_def d;
    d.name = "PROBA";
    d.fields = {fld("KOD", 'C', 5), fld("NUM", 'N', 6), fld("DATA", 'D', 8), fld("CZAS", 'T', 8),
                fld("CENA", 'N', 8, 2)};
    return d;
}

TEST(key_expr_parse, RejectsWhatCannotBeAKey) {
    const table_def d = sample_def();
    struct bad_case {
        const char* expr;
        const char* names;  // a piece the message must show
    };
    const bad_case cases[] = {
        {"kod+nieznane", "NIEZNANE"}, {"upper(kodx)", "KODX"}, {"str(kod,5)", "str"},
        {"dtoc(num)", "dtoc"},        {"kod+", "oczekiwano"},  {"upper(kod", ")"},
        {"lower(kod)", "lower"},      {"str(num,256)", "str"}, {"str(num,6,31)", "str"},
        {"kod kod", "kod"},           {"", "oczekiwano"},
    };
    for (const auto& c : cases) {
        auto k = key_expr::parse(c.expr, d);
        EXPECT_FALSE(k.ok()) << c.expr;
        EXPECT_NE(k.message().find(c.names), std::string::npos) << c.expr << ": " << k.message();
    }
}

TEST(key_expr_parse, WidthsAreFixedPerPart) {
    const table_def d = sample_def();
    struct width_case {
        const char* expr;
        int width;
    };
    const width_case cases[] = {
        {"kod", 5},
        {"UPPER(Kod)", 5},
        {"str(num,6)", 6},
        {"STR(num)", 10},
        {"dtoc(data)", 10},
        {"TTOC(czas)", 19},
        {"kod+dtoc(data)", 15},
        {"str(num,6)+ttoc(czas)+kod", 30},
        {"num", 6},
        {"data", 10},
    };
    for (const auto& c : cases) {
        auto k = key_expr::parse(c.expr, d);
        ASSERT_TRUE(k.ok()) << c.expr << ": " << k.message();
        EXPECT_EQ(k->width(), c.width) << c.expr;
    }
}

// Every expression on every record: the key the table's generated column
// holds equals what eval_key computes, and has the expression's width.
TEST_P(keys_test, StoredKeysEqualKeysEvaluatedInCode) {
    table_def d = sample_def();
    const char* exprs[] = {"upper(kod)",    "str(num,6)+ttoc(czas)", "dtoc(data)+kod",
                           "str(cena,8,2)", "kod+str(num,3)",        "ttoc(data)"};
    for (size_t i = 0; i < std::size(exprs); ++i)
        d.tags.push_back({"proba", "t" + std::to_string(i + 1), exprs[i]});
    auto t = make(d);
    ASSERT_NE(t, nullptr);
    const record recs[] = {
        {{"KOD", std::string("żółw")},
         {"NUM", 42.0},
         {"DATA", ymd(2012, 6, 28)},
         {"CZAS", date_time{2012, 6, 28, 14, 5, 9}},
         {"CENA", 12.5}},
        {{"KOD", std::string("a")}, {"NUM", -5.0}, {"CENA", -0.004}},
        {{"NUM", 123456.0}, {"CENA", 99999.99}},  // str(num,3) overflows to ***
        {},
    };
    for (const record& r : recs) {
        ASSERT_TRUE(t->append(r));
        for (size_t i = 0; i < std::size(exprs); ++i) {
            ASSERT_TRUE(t->set_order(static_cast<int>(i + 1)));
            const std::string stored = t->key();
            EXPECT_EQ(stored, t->eval_key(exprs[i])) << exprs[i] << " recno " << t->recno();
            EXPECT_EQ(static_cast<int>(utf8_length(stored)), key_expr::parse(exprs[i], d)->width())
                << exprs[i];
        }
    }
    ASSERT_TRUE(t->go(1));
    EXPECT_EQ(t->eval_key("upper(kod)"), "ŻÓŁW ");
    EXPECT_EQ(t->eval_key("str(num,6)+ttoc(czas)"), "    422012.06.28 14:05:09");
    EXPECT_EQ(t->eval_key("dtoc(data)+kod"), "2012.06.28żółw ");
    ASSERT_TRUE(t->go(2));
    EXPECT_EQ(t->eval_key("str(num,6)+ttoc(czas)"), "    -5" + std::string(19, ' '));
    EXPECT_EQ(t->eval_key("str(cena,8,2)"), "    0.00");  // -0.004 rounds to 0
    ASSERT_TRUE(t->go(3));
    EXPECT_EQ(t->eval_key("kod+str(num,3)"), "     ***");
    EXPECT_TRUE(sink.reports.empty());
}

TEST_P(keys_test, RateTableOrdersByCurrencyThenDateAndByDateThenCurrency) {
    auto t = make(test::kur_def());
    struct rate {
        const char* cur;
        date_time day;
    };
    const rate rates[] = {{"USD", ymd(2012, 6, 28)},
                          {"EUR", ymd(2012, 6, 29)},
                          {"USD", ymd(2011, 12, 31)},
                          {"EUR", ymd(2012, 6, 28)},
                          {"CHF", ymd(2013, 1, 1)}};
    for (const rate& r : rates)
        ASSERT_TRUE(t->append({{"WALUTA", std::string(r.cur)}, {"DATA", r.day}}));
    auto walk = [&](int order) {
        std::vector<int64_t> seen;
        t->set_order(order);
        for (t->go_top(); !t->eof(); t->skip()) seen.push_back(t->recno());
        return seen;
    };
    EXPECT_EQ(walk(1), (std::vector<int64_t>{5, 4, 2, 3, 1}));
    EXPECT_EQ(walk(2), (std::vector<int64_t>{3, 4, 1, 2, 5}));
    // The newest rate of a currency: the last key with its prefix.
    ASSERT_TRUE(t->set_order(1, true));
    ASSERT_TRUE(t->seek("USD"));
    EXPECT_EQ(t->date("DATA"), ymd(2012, 6, 28));
    ASSERT_TRUE(t->set_order(2));
    ASSERT_TRUE(t->seek("2012.06.28"));
    EXPECT_EQ(t->text("WALUTA"), "EUR");
    EXPECT_TRUE(t->seek("2012.06.28USD"));
    EXPECT_EQ(t->recno(), 1);
}

TEST_P(keys_test, OrderNumberAndTimeKeyFindsAnOrder) {
    auto t = make(test::arch_def());
    const date_time reg{2012, 6, 28, 9, 15, 0};
    ASSERT_TRUE(t->append({{"NUM_EWID", 7.0}, {"TIME_REJ", reg}}));
    ASSERT_TRUE(t->append({{"NUM_EWID", 17.0}, {"TIME_REJ", reg}}));
    ASSERT_TRUE(t->append({{"NUM_EWID", 7.0}, {"TIME_REJ", date_time{2012, 6, 28, 9, 15, 1}}}));
    ASSERT_TRUE(t->set_order(1));
    // Right alignment: "     7" sorts before "    17".
    t->go_top();
    EXPECT_EQ(t->key(), "     72012.06.28 09:15:00");
    ASSERT_TRUE(t->seek("     72012.06.28 09:15:01"));
    EXPECT_EQ(t->recno(), 3);
    ASSERT_TRUE(t->seek("    17"));
    EXPECT_EQ(t->recno(), 2);
    EXPECT_FALSE(t->seek("     8"));
}

TEST_P(keys_test, UpperKeyKnowsPolishLetters) {
    auto t = make(test::ceny_def());
    const char* names[] = {"łożysko", "Łańcuch", "zębatka", "ŻARÓWKA", "amortyzator"};
    for (const char* n : names) ASSERT_TRUE(t->append({{"NAZWA", std::string(n)}}));
    ASSERT_TRUE(t->set_order(2));
    ASSERT_TRUE(t->seek("ŁO"));
    EXPECT_EQ(t->text("NAZWA"), utf8_pad("łożysko", 20));
    ASSERT_TRUE(t->seek("ŻAR"));
    EXPECT_EQ(t->recno(), 4);
    ASSERT_TRUE(t->seek("ZĘB"));
    EXPECT_EQ(t->recno(), 3);
}

// Swapped pairs: a product's substitutes and the products it substitutes are
// both found by a prefix, and the padding keeps "AB" apart from "ABC".
TEST_P(keys_test, PaddedPartsKeepPrefixesApart) {
    table_def d;
    d.name = "ZAMIEN";
    d.fields = {fld("KOD_PROD", 'C', 6), fld("KOD_PROD_Z", 'C', 6)};
    d.tags = {{"zamien", "zam1", "kod_prod+kod_prod_z"}, {"zamien", "zam2", "kod_prod_z+kod_prod"}};
    auto t = make(d);
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("AB")}, {"KOD_PROD_Z", std::string("X1")}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("ABC")}, {"KOD_PROD_Z", std::string("AB")}}));
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("AB    "));
    EXPECT_EQ(t->recno(), 1);
    EXPECT_EQ(t->key(), "AB    X1    ");
    t->skip();
    EXPECT_TRUE(t->eof() || !t->key().starts_with("AB    "));
    ASSERT_TRUE(t->set_order(2));
    ASSERT_TRUE(t->seek("AB    "));
    EXPECT_EQ(t->text("KOD_PROD"), "ABC   ");
}

INSTANTIATE_ENGINES(keys_test);

}  // namespace
}  // namespace orb::store
