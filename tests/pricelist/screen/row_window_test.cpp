// The grid's rows without the grid: the key-space arithmetic that places a
// row of a large list, the ends of the row space, the found item's row, the
// cursor left where it was, and the settling of a row space that met the
// list's true end.
#include "pricelist/screen/row_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "pricelist/screen/list_types.h"
#include "pricelist/screen/search.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "support/price_folder.h"

namespace orb::pricelist {
namespace {

std::string code_of(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "K%05d", i);
    return b;
}

// n items "K00000".. in CENY_XX, appended in reverse code order, in order 1
// (the code).
struct rows_env : test::price_folder {
    store::table* t = nullptr;
    explicit rows_env(int n) {
        std::vector<store::record> rows;
        for (int i = n - 1; i >= 0; --i)
            rows.push_back({{"KOD_PROD", code_of(i)}, {"NAZWA", "Towar " + std::to_string(i)}});
        add("CENY_XX", rows);
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "CENY_XX", "S", "CEN_ZEW"));
        t = ctx.areas.at("CEN_ZEW");
        t->set_order(1);
        t->go_top();
    }
};

row_window::options small_windows() {
    row_window::options o;
    o.window = 32;
    o.small_list = 64;
    o.kept_windows = 4;
    return o;
}

std::string code_at(row_window& w, int row) {
    const row_window::held_row* h = w.row(row);
    if (!h) return "";
    const store::table_def def = *store::find_table("CENY_XX");
    const auto at = static_cast<size_t>(def.field(code_field) - def.fields.data());
    const std::string s = std::get<std::string>(h->values[at]);
    return s.substr(0, s.find(' '));
}

TEST(row_window, a_key_and_its_fraction_are_each_others_inverse) {
    row_window w;
    struct case_ {
        const char* lo;
        const char* hi;
        bool desc;
        const char* key;
        double fraction;
    };
    const case_ cases[] = {
        {"K00000", "K99999", false, "K00000", 0.0}, {"K00000", "K99999", false, "K99999", 1.0},
        {"K00000", "K99999", true, "K00000", 1.0},   // descending: the first key ends the rows
        {"K00000", "K99999", false, "K0", 0.0},      // short of the first key: clamped
        {"K00000", "K99999", false, "K~~~~~", 1.0},  // past the last
        {"ABC", "ABC", false, "ABC", 0.0},           // one key: nothing to spread over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.desc ? " desc" : ""));
        w.set_end_keys(c.lo, c.hi, c.desc);
        EXPECT_NEAR(w.fraction_of(c.key), c.fraction, 1e-9);
    }
    // Between the ends a fraction's key lands back on that fraction, and
    // keys keep their order.
    w.set_end_keys("K00000", "K99999", false);
    std::string previous;
    for (double f : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        SCOPED_TRACE(f);
        const std::string key = w.seek_key_for(f);
        EXPECT_EQ(key.rfind("K", 0), 0u);  // the common prefix stays
        EXPECT_NEAR(w.fraction_of(key), f, 1e-6);
        EXPECT_GE(key, previous);
        previous = key;
    }
}

TEST(row_window, a_large_list_shows_its_ends_and_places_a_found_item_without_moving_the_cursor) {
    const int n = 3000;
    rows_env env(n);
    env.t->skip(5);
    const int64_t current = env.t->recno();
    row_window w(small_windows());
    w.bind(env.t, nullptr);
    ASSERT_TRUE(w.is_virtual());
    EXPECT_EQ(w.row_count(), n);
    EXPECT_EQ(w.rows_read(), 0);  // binding reads only the end keys
    EXPECT_EQ(code_at(w, 0), code_of(0));
    EXPECT_EQ(code_at(w, n - 1), code_of(n - 1));
    EXPECT_EQ(code_at(w, n - 2), code_of(n - 2));
    const std::string mid = code_at(w, n / 2);
    ASSERT_FALSE(mid.empty());
    const int k = std::stoi(mid.substr(1));
    EXPECT_EQ(code_at(w, n / 2 + 1), code_of(k + 1));
    EXPECT_EQ(env.t->recno(), current);  // reads put the cursor back
    EXPECT_LE(w.held_rows(), 4 * 32 * 2);

    for (int want : {3, 1500, n - 4}) {
        SCOPED_TRACE(want);
        ASSERT_EQ(incremental_search(*env.t, code_of(want)).found, search_found::by_code);
        const int64_t found = env.t->recno();
        const int row = w.show_current();
        ASSERT_GE(row, 0);
        EXPECT_EQ(code_at(w, row), code_of(want));
        EXPECT_EQ(code_at(w, row + 1), code_of(want + 1));
        EXPECT_EQ(env.t->recno(), found);
    }
    env.t->go_bottom();
    env.t->skip(1);  // past the end: no current record
    EXPECT_EQ(w.show_current(), -1);
}

TEST(row_window, a_row_space_that_met_the_true_end_is_settled_to_it) {
    // Record numbers span 2000 records, but records 2..1501 are deleted.
    const int n = 2000;
    rows_env env(n);
    env.t->set_order(0);
    env.t->go_top();
    env.t->skip(1);
    for (int i = 0; i < 1500; ++i) {
        ASSERT_TRUE(env.t->remove());
        env.t->skip(1);
    }
    env.t->set_order(1);
    env.t->go_top();
    row_window w(small_windows());
    w.bind(env.t, nullptr);
    ASSERT_EQ(w.row_count(), n);
    EXPECT_FALSE(w.take_fix_request());
    EXPECT_EQ(code_at(w, 0), code_of(0));
    // Walking down meets the last record long before the last row.
    int r = 0;
    for (; r < n && !w.take_fix_request(); ++r) ASSERT_FALSE(code_at(w, r).empty()) << r;
    ASSERT_LT(r, n);
    ASSERT_TRUE(w.can_settle());
    EXPECT_EQ(w.settle_front(), 0);
    const int end = w.settle_end();
    EXPECT_EQ(end, 500);
    w.set_row_count(end);
    EXPECT_EQ(code_at(w, 498), code_of(498));
    EXPECT_EQ(code_at(w, 499), code_of(1999));
    EXPECT_EQ(code_at(w, 500), "");

    w.freeze();
    EXPECT_TRUE(w.frozen());
    EXPECT_FALSE(w.can_settle());
    EXPECT_EQ(code_at(w, 499), code_of(1999));  // the rows held stay
    EXPECT_EQ(code_at(w, 0), "");               // the walk let go of the first ones
}

}  // namespace
}  // namespace orb::pricelist
