// The incremental search and the sort labels on a real list table: code
// first, then name, neither, the empty text, and texts that hold characters
// a query language would treat specially.
#include "pricelist/screen/search.h"

#include <gtest/gtest.h>

#include "store/access.h"
#include "support/price_folder.h"

namespace orb::pricelist {
namespace {

struct search_env : test::price_folder {
    store::table* t = nullptr;
    search_env() {
        add("CENY_XX", {
                           {{"KOD_PROD", "MM-200"}, {"NAZWA", "Amortyzator tylny"}},
                           {{"KOD_PROD", "AB-100"}, {"NAZWA", "Zderzak"}},
                           {{"KOD_PROD", "A%1"}, {"NAZWA", "Łożysko koła"}},
                           {{"KOD_PROD", "AB_7"}, {"NAZWA", "Śruba"}},
                           {{"KOD_PROD", "O'R-5"}, {"NAZWA", "Pasek 100% gumy"}},
                           {{"KOD_PROD", "ąb-9"}, {"NAZWA", "Bęben"}},
                           {{"KOD_PROD", "ZZ-1"}, {"NAZWA", "Amortyzator przedni"}},
                       });
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "CENY_XX", "S", "CEN_ZEW"));
        t = ctx.areas.at("CEN_ZEW");
        t->set_order(1);
        t->go_top();
    }
    std::string code() const {
        std::string s = t->text("KOD_PROD");
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST(search, finds_by_code_then_by_name) {
    struct c {
        const char* text;
        search_found found;
        int order;
        const char* code;  // the item it lands on
    } cases[] = {
        {"", search_found::by_code, 1, "A%1"},  // empty: first item in code order
        {"   ", search_found::by_code, 1, "A%1"},
        {"ab", search_found::by_code, 1, "AB-100"},        // upper-cased key
        {"  mm-2  ", search_found::by_code, 1, "MM-200"},  // trimmed
        {"amort", search_found::by_name, 2, "ZZ-1"},       // "przedni" before "tylny"
        {"zderzak", search_found::by_name, 2, "AB-100"},
        {"łoż", search_found::by_name, 2, "A%1"},  // Polish letters upper-cased
        {"Ąb", search_found::by_code, 1, "ąb-9"},
        {"%", search_found::neither, 2, ""},  // no wildcard: nothing begins with it
        {"_", search_found::neither, 2, ""},
        {"A%", search_found::by_code, 1, "A%1"},     // only the literal percent sign
        {"AB_", search_found::by_code, 1, "AB_7"},   // not AB-100
        {"O'R", search_found::by_code, 1, "O'R-5"},  // a quote is a character
        {"pasek 100%", search_found::by_name, 2, "O'R-5"},
        {"'; DROP TABLE CENY_XX; --", search_found::neither, 2, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        search_env env;
        const search_result r = incremental_search(*env.t, k.text);
        EXPECT_EQ(r.found, k.found);
        EXPECT_EQ(env.t->order(), k.order);
        if (k.found != search_found::neither) {
            EXPECT_EQ(env.code(), k.code);
        }
    }
}

TEST(search, neither_keeps_the_previous_item_in_name_order) {
    search_env env;
    ASSERT_EQ(incremental_search(*env.t, "MM").found, search_found::by_code);
    const int64_t before = env.t->recno();
    const search_result r = incremental_search(*env.t, "qqq");
    EXPECT_EQ(r.found, search_found::neither);
    EXPECT_EQ(r.key, "QQQ");
    EXPECT_EQ(env.t->order(), 2);
    EXPECT_EQ(env.t->recno(), before);
    EXPECT_FALSE(env.t->eof());
    // The table is still usable: the next search finds again.
    EXPECT_EQ(incremental_search(*env.t, "zz").found, search_found::by_code);
    EXPECT_EQ(env.code(), "ZZ-1");
    // The rows of the table are untouched by any of it.
    EXPECT_EQ(env.t->reccount(), 7);
}

TEST(search, empty_list_finds_nothing) {
    test::price_folder env;
    ASSERT_TRUE(store::open_dbc(env.ctx, "CEN", "CENY_NS", "S", "CEN_ZEW"));
    store::table* t = env.ctx.areas.at("CEN_ZEW");
    EXPECT_EQ(incremental_search(*t, "").found, search_found::neither);
    EXPECT_EQ(t->recno(), 0);
    EXPECT_TRUE(sort_staying(*t, 1));
}

TEST(search, sorting_stays_on_the_current_item) {
    search_env env;
    ASSERT_EQ(incremental_search(*env.t, "zderzak").found, search_found::by_name);
    const int64_t item = env.t->recno();
    ASSERT_TRUE(sort_staying(*env.t, 1));
    EXPECT_EQ(env.t->order(), 1);
    EXPECT_EQ(env.t->recno(), item);
    // The next item in code order follows it.
    env.t->skip(1);
    EXPECT_EQ(env.code(), "AB_7");
    ASSERT_TRUE(sort_staying(*env.t, 2));
    EXPECT_EQ(env.t->order(), 2);
    EXPECT_EQ(env.code(), "AB_7");
    EXPECT_FALSE(sort_staying(*env.t, 9));
    // Past the end: sorting goes to the first item of the new order.
    env.t->go_bottom();
    env.t->skip(1);
    ASSERT_TRUE(env.t->eof());
    ASSERT_TRUE(sort_staying(*env.t, 1));
    EXPECT_EQ(env.code(), "A%1");
}

}  // namespace
}  // namespace orb::pricelist
