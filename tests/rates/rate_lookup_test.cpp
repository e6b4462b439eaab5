// The rate of a currency: zloty codes, the newest TAB_KUR entry, codes
// without an entry, the texts shown for a rate and cnv_c's rounding.
#include "rates/rate_lookup.h"

#include <gtest/gtest.h>

#include "store/access.h"
#include "support/price_folder.h"

namespace orb::rates {
namespace {

struct rates_env : test::price_folder {
    rates_env() {
        add_rate("EUR", {2012, 1, 2}, 4.4, "001/A/NBP/2012");
        add_rate("EUR", {2012, 6, 29}, 4.2345, "125/A/NBP/2012");
        add_rate("EUR", {2011, 12, 30}, 4.1, "252/A/NBP/2011");
        // Neighbours in key order with later dates must not be taken.
        add_rate("EUS", {2012, 7, 1}, 9.9, "126/A/NBP/2012");
        add_rate("CZK", {2012, 7, 1}, 0.16, "126/A/NBP/2012");
        // An undated start-up record and a dated one: the dated one is newer.
        add_rate("USD", {}, 3.0, "");
        add_rate("USD", {2012, 6, 29}, 3.3912, "125/A/NBP/2012");
        // Only an undated record.
        add_rate("CHF", {}, 3.5, "");
    }
};

TEST(rate_lookup, zloty_codes_convert_at_one) {
    rates_env env;
    for (const char* code : {"PLN", "ZLP", "ZL ", " ZL", "ZL"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(is_zloty_code(code));
        const rate_info r = find_rate(env.db(), code);
        EXPECT_EQ(r.currency, "PLN");
        EXPECT_EQ(r.rate, 1);
        EXPECT_TRUE(r.found);
        EXPECT_EQ(rate_text(r), "1.000000 zł / PLN");
        EXPECT_EQ(rate_table_text(r), "");
    }
    for (const char* code : {"pln", "Z L", "ZLPX", "", "   ", "PL", "L|Z"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(is_zloty_code(code));
    }
}

TEST(rate_lookup, newest_entry_of_the_currency) {
    rates_env env;
    struct c {
        const char* code;
        double rate;
        const char* tabela;
        date_time data;
        bool found;
    } cases[] = {
        {"EUR", 4.2345, "125/A/NBP/2012", {2012, 6, 29}, true},
        {"USD", 3.3912, "125/A/NBP/2012", {2012, 6, 29}, true},
        {"CHF", 3.5, "", {}, true},
        {"CZK", 0.16, "126/A/NBP/2012", {2012, 7, 1}, true},
        {"GBP", 0, "", {}, false},   // between CZK and USD in key order
        {"AAA", 0, "", {}, false},   // before every key
        {"ZZZ", 0, "", {}, false},   // after every key
        {"EURO", 0, "", {}, false},  // longer than a code
        {"EU", 0, "", {}, false},    // shorter: "EU " is no stored code
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        const rate_info r = find_rate(env.db(), k.code);
        EXPECT_EQ(r.currency, k.code);
        EXPECT_DOUBLE_EQ(r.rate, k.rate);
        EXPECT_EQ(r.tabela, k.tabela);
        EXPECT_EQ(r.data, k.data);
        EXPECT_EQ(r.found, k.found);
    }
    EXPECT_TRUE(env.note.messages().empty()) << "a missing rate is not reported";
}

TEST(rate_lookup, texts_shown_for_a_rate) {
    rates_env env;
    const rate_info eur = find_rate(env.db(), "EUR");
    EXPECT_EQ(rate_text(eur), "4.234500 zł / EUR");
    EXPECT_EQ(rate_table_text(eur), "tab.125/A/NBP/2012 z dn.2012.06.29");

    const rate_info none = find_rate(env.db(), "GBP");
    EXPECT_EQ(rate_text(none), "0.000000 zł / GBP");
    EXPECT_EQ(rate_table_text(none), "");

    // An undated entry has a rate but no table text.
    EXPECT_EQ(rate_table_text(find_rate(env.db(), "CHF")), "");
}

TEST(rate_lookup, shared_rate_table_keeps_its_order_and_record) {
    rates_env env;
    ASSERT_TRUE(store::open_dbc(env.ctx, "CEN", "TAB_KUR", "S", "TAB_KUR"));
    store::table* t = env.ctx.areas.at("TAB_KUR");
    ASSERT_TRUE(t->set_order(2));
    t->go_top();
    t->skip(2);
    const int64_t here = t->recno();
    ASSERT_GT(here, 0);

    EXPECT_DOUBLE_EQ(find_rate(env.ctx, "EUR").rate, 4.2345);
    EXPECT_EQ(t->order(), 2);
    EXPECT_FALSE(t->descending());
    EXPECT_EQ(t->recno(), here);
}

TEST(rate_lookup, without_container_only_zloty_has_a_rate) {
    test::recording_notifier note;
    null_error_sink errors;
    store::store_context ctx;
    ctx.note = &note;
    ctx.errors = &errors;
    EXPECT_EQ(find_rate(ctx, "PLN").rate, 1);
    EXPECT_EQ(find_rate(ctx, "EUR").rate, 0);
    EXPECT_FALSE(find_rate(ctx, "EUR").found);
}

TEST(rate_lookup, cnv_c_rounds_half_away_from_zero) {
    rates_env env;
    struct c {
        double amount;
        const char* code;
        double want;
    } cases[] = {
        {100, "EUR", 423.45},   {10.005, "EUR", 42.37},  // 42.366... rounds up
        {2.675, "PLN", 2.68},  // the shortest decimal form decides, not the binary one
        {-2.675, "ZL ", -2.68}, {2.675, "", 2.68},  // an empty code is zloty for cnv_c
        {2.675, "   ", 2.68},   {1000, "GBP", 0},   // no entry: counts as zero
        {1, "USD", 3.39},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.amount) + " " + k.code);
        EXPECT_DOUBLE_EQ(cnv_c(env.db(), k.amount, k.code), k.want);
    }
}

}  // namespace
}  // namespace orb::rates
