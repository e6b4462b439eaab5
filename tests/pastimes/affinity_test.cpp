#include "pastimes/affinity.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace orb::pastimes {
namespace {

const date_time today{2026, 12, 22};

TEST(pow_phase, days_into_the_cycle) {
    EXPECT_NEAR(pow_phase(0, 23), 0, 1e-9);
    EXPECT_NEAR(pow_phase(46, 23), 0, 1e-9);
    EXPECT_NEAR(pow_phase(47, 28), 19, 1e-9);
    EXPECT_NEAR(pow_phase(10, 33), 10, 1e-9);
    EXPECT_NEAR(pow_phase(-5, 23), -5, 1e-9);  // int() cuts toward zero
}

TEST(pow_distance, around_the_cycle) {
    struct row {
        double w1, w2;
        int t;
        double distance;
    };
    const row rows[] = {
        {5, 5, 28, 0},       {3, 25, 28, 6},      {25, 3, 28, 6}, {10, 20, 28, 10},
        {14, 0, 28, 14},     {20, 6, 28, 14},     {27, 1, 28, 2}, {12, 0, 23, 11},
        {11.5, 0, 23, 11.5}, {0, 16.5, 33, 16.5}, {2, 31, 33, 4},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(pow_distance(r.w1, r.w2, r.t), r.distance, 1e-9)
            << r.w1 << " " << r.w2 << " " << r.t;
}

TEST(pow_caption, rounded_in_three_characters) {
    struct row {
        int cycle;
        double agreement;
        std::string caption;
        int bar;
    };
    const row rows[] = {
        {0, 87.5, "Cykl fizyczny -  88 %", 819},      {0, 100, "Cykl fizyczny - 100 %", 936},
        {1, 0, "Cykl psychiczny -   0 %", 0},         {1, 4.4, "Cykl psychiczny -   4 %", 41},
        {2, 99.6, "Cykl intelektualny - 100 %", 932}, {2, 50, "Cykl intelektualny -  50 %", 468},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(pow_caption(r.cycle, r.agreement), r.caption);
        EXPECT_EQ(pow_bar_width(r.agreement), r.bar) << r.agreement;
    }
}

TEST(draw_pow, same_birthday_agrees_fully) {
    for (const date_time b : {today, date_time{1975, 5, 31}, date_time{2000, 2, 29}}) {
        const auto p = draw_pow(b, b, today);
        for (const auto& c : p) {
            EXPECT_NEAR(c.agreement, 100, 1e-9);
            EXPECT_EQ(c.bar_width, 936);
        }
        EXPECT_EQ(p[0].caption, "Cykl fizyczny - 100 %");
    }
}

TEST(draw_pow, fourteen_days_apart_is_opposite_psychically) {
    // Whatever the day, the psychical phases are half a cycle apart.
    for (int shift = 0; shift < 28; ++shift) {
        const date_time b1 = add_days(today, -1000 - shift);
        const auto p = draw_pow(b1, add_days(b1, 14), today);
        EXPECT_NEAR(p[1].agreement, 0, 1e-9) << shift;
        EXPECT_EQ(p[1].caption, "Cykl psychiczny -   0 %");
        EXPECT_EQ(p[1].bar_width, 0);
    }
}

TEST(draw_pow, the_forms_preset_dates) {
    // Ten and twenty days old: ten days apart in every cycle.
    const auto p = draw_pow(add_days(today, -10), add_days(today, -20), today);
    EXPECT_EQ(p[0].caption, "Cykl fizyczny -  13 %");
    EXPECT_EQ(p[0].bar_width, 122);
    EXPECT_EQ(p[1].caption, "Cykl psychiczny -  29 %");
    EXPECT_EQ(p[1].bar_width, 267);
    EXPECT_EQ(p[2].caption, "Cykl intelektualny -  39 %");
    EXPECT_EQ(p[2].bar_width, 369);
    // The order of the persons does not matter.
    const auto q = draw_pow(add_days(today, -20), add_days(today, -10), today);
    for (size_t c = 0; c < 3; ++c) EXPECT_EQ(q[c].caption, p[c].caption);
}

TEST(draw_pow, wraps_around_the_cycle_end) {
    // Ages 22 and 24 days: phases 22 and 1 of 23, two days apart over the end.
    const auto p = draw_pow(add_days(today, -22), add_days(today, -24), today);
    EXPECT_NEAR(p[0].agreement, 100 - 2 / 11.5 * 100, 1e-9);
}

TEST(pow_dates_ok, neither_after_today) {
    EXPECT_TRUE(pow_dates_ok(today, today, today));
    EXPECT_TRUE(pow_dates_ok({1900, 1, 1}, {2026, 12, 21}, today));
    EXPECT_FALSE(pow_dates_ok({2026, 12, 23}, today, today));
    EXPECT_FALSE(pow_dates_ok(today, {2027, 1, 1}, today));
}

}  // namespace
}  // namespace orb::pastimes
