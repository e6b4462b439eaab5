#include "pastimes/biorhythm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/dates.h"

namespace orb::pastimes {
namespace {

const date_time birth{1980, 3, 15};

date_time after(long long days) {
    return add_days(birth, days);
}

TEST(uklad, offsets_of_known_days) {
    struct row {
        long long days;
        const char* letter;
        double offset;
    };
    const row rows[] = {
        {0, "F", 0},
        {0, "P", 0},
        {0, "I", 0},
        {23, "F", 0},
        {46, "F", 0},
        {28, "P", 0},
        {33, "I", 0},
        {6, "F", -149.65},
        {6, "P", -146.24},
        {6, "I", -136.44},
        {7, "P", -150},
        {21, "P", 150},
        {14, "P", 0},
        {-6, "F", 149.65},  // before birth the remainder keeps the sign
        {23 * 400 + 6, "F", -149.65},
        {6, "X", 0},
        {6, "", 0},
        {6, "FF", 0},
        {6, "f", 0},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(uklad(birth, after(r.days), r.letter), r.offset, 0.005)
            << r.days << " " << r.letter;
}

TEST(uklad, time_of_day_does_not_count) {
    date_time late = after(6);
    late.hour = 23;
    late.minute = 59;
    EXPECT_NEAR(uklad(birth, late, "F"), -149.65, 0.005);
}

TEST(cycle_period, periods) {
    EXPECT_EQ(cycle_period("F"), 23);
    EXPECT_EQ(cycle_period("P"), 28);
    EXPECT_EQ(cycle_period("I"), 33);
    EXPECT_EQ(cycle_period("Q"), 0);
}

using kind = bio_element::kind;

std::vector<bio_element> of_kind(const std::vector<bio_element>& all, kind k) {
    std::vector<bio_element> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [k](const bio_element& e) { return e.what == k; });
    return out;
}

TEST(draw_bio, zero_line_ticks_and_dots) {
    const date_time day{2026, 12, 22};
    const auto all = draw_bio(day, day, 30, 100, 1020);
    ASSERT_EQ(all.size(), 1u + 50u * 4u);
    EXPECT_EQ(all[0], (bio_element{kind::line, 30, 260, 1020, 2, black}));

    const auto ticks = of_kind(all, kind::tick);
    ASSERT_EQ(ticks.size(), 50u);
    for (int i = 1; i <= 50; ++i) {
        const auto& t = ticks[static_cast<size_t>(i - 1)];
        EXPECT_EQ(t.x, 30 + 20 * i);
        if (i == 20)
            EXPECT_EQ(t, (bio_element{kind::tick, 430, 230, 3, 60, black}));
        else
            EXPECT_EQ(t, (bio_element{kind::tick, 30 + 20 * i, 255, 1, 10, black}));
    }

    const auto dots = of_kind(all, kind::dot);
    ASSERT_EQ(dots.size(), 150u);
    // Born on the day looked at: its three dots lie on the zero line.
    for (size_t c = 0; c < 3; ++c) {
        const auto& d = dots[19 * 3 + c];
        EXPECT_EQ(d.x, 430);
        EXPECT_EQ(d.y, 260);
        EXPECT_EQ(d.w, 8);
        EXPECT_EQ(d.h, 8);
        EXPECT_EQ(d.colour, bio_cycles()[c].colour);
    }
}

TEST(draw_bio, covers_nineteen_days_before_to_thirty_after) {
    const date_time day{2026, 12, 22};
    // Born 6 days before the first point: at the first point the physical
    // dot is near the top; born 6 days before the last point, at the last.
    struct row {
        date_time b;
        size_t point;  // 0-based
    };
    const row rows[] = {{add_days(day, -25), 0}, {add_days(day, 24), 49}, {add_days(day, -6), 19}};
    for (const auto& r : rows) {
        const auto dots = of_kind(draw_bio(r.b, day, 0, 0, 1020), kind::dot);
        EXPECT_EQ(dots[r.point * 3 + 0].y, 160 - 150) << r.point;
        EXPECT_EQ(dots[r.point * 3 + 1].y, 160 - 146) << r.point;
        EXPECT_EQ(dots[r.point * 3 + 2].y, 160 - 136) << r.point;
        EXPECT_EQ(dots[r.point * 3].x, static_cast<int>(20 * (r.point + 1)));
    }
}

TEST(bio_dates_ok, the_redraw_rule) {
    const date_time today{2026, 12, 22};
    struct row {
        date_time birth, day;
        bool ok;
    };
    const row rows[] = {
        {{1990, 1, 1}, {2026, 12, 22}, true},
        {today, today, true},                     // born today, looked at today
        {{1990, 1, 1}, {2099, 12, 30}, true},     // a day in the future is fine
        {{1990, 1, 1}, {2099, 12, 31}, false},    // not before 31 December 2099
        {{2026, 12, 23}, {2026, 12, 23}, false},  // born after today
        {{1990, 1, 2}, {1990, 1, 1}, false},      // day before the birth date
        {{1410, 7, 16}, {1410, 7, 16}, true},
        {{1410, 7, 15}, {1990, 1, 1}, false},  // not after 15 July 1410
        {{1200, 1, 1}, {1990, 1, 1}, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(bio_dates_ok(r.birth, r.day, today), r.ok) << dtoc(r.birth) << " " << dtoc(r.day);
    // With today far ahead only the 2099 bound stops the birth date.
    const date_time far{2100, 6, 1};
    EXPECT_TRUE(bio_dates_ok({2099, 12, 30}, {2099, 12, 30}, far));
    EXPECT_FALSE(bio_dates_ok({2099, 12, 31}, {2099, 12, 30}, far));
}

}  // namespace
}  // namespace orb::pastimes
