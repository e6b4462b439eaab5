/*
 * Checks the conversions between date_time and its three text forms, and the arithmetic on days
 * and seconds. A zeroed date_time stands for the empty date, which has blank texts and stays empty
 * under arithmetic. The parsers return nullopt for a malformed text, so an empty date and a bad
 * one remain distinct results.
 */
#include "common/dates.h"

#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(dates, text_forms_and_back) {
    const date_time t{2012, 6, 28, 9, 5, 7};
    EXPECT_EQ(dtoc(t), "2012.06.28");
    EXPECT_EQ(ttoc(t), "2012.06.28 09:05:07");
    EXPECT_EQ(stamp(t), "20120628090507");
    EXPECT_EQ(ctot(ttoc(t)), t);
    EXPECT_EQ(parse_stamp(stamp(t)), t);
    EXPECT_EQ(ctod(dtoc(t)), (date_time{2012, 6, 28, 0, 0, 0}));
    EXPECT_EQ(ttoc({1, 1, 1, 0, 0, 0}), "0001.01.01 00:00:00");
    EXPECT_EQ(ttoc({9999, 12, 31, 23, 59, 59}), "9999.12.31 23:59:59");
}

TEST(dates, the_empty_date) {
    const date_time e{};
    EXPECT_EQ(dtoc(e), "");
    EXPECT_EQ(ttoc(e), "");
    // The stamp of an empty date keeps its full width of 14 as blanks, whereas dtoc and ttoc give
    // an empty string.
    EXPECT_EQ(stamp(e), std::string(14, ' '));
    for (const char* blank : {"", "          ", "    .  .  ", "    .  .     :  :  "}) {
        EXPECT_EQ(ctod(blank), e) << '"' << blank << '"';
        EXPECT_EQ(ctot(blank), e) << '"' << blank << '"';
    }
    EXPECT_EQ(parse_stamp(std::string(14, ' ')), e);
    EXPECT_EQ(add_days(e, 5), e);
    EXPECT_EQ(add_seconds(e, 5), e);
}

TEST(dates, bad_texts_are_refused) {
    // Widths, separators and surrounding blanks are strict, and the day must exist: 1900.02.29 is
    // refused because a century year is a leap year only when divisible by 400.
    for (const char* bad :
         {"2012.6.28", "2012-06-28", "2012.06.28 ", " 2012.06.28", "2012.13.01", "2012.00.10",
          "2012.06.00", "2012.06.31", "2013.02.29", "1900.02.29", "0000.01.01", "20x2.06.28",
          "2012.06.2a", "+012.06.28", "2012.06.28x", "2012/06/28", "12.06.28"}) {
        EXPECT_EQ(ctod(bad), std::nullopt) << bad;
    }
    EXPECT_NE(ctod("2000.02.29"), std::nullopt);  // a leap year by the 400 rule
    EXPECT_NE(ctod("2012.02.29"), std::nullopt);
    // ctot wants the time as well: a date alone is refused, and so is a blank date with a time
    // filled in, although a wholly blank text is the empty date.
    for (const char* bad :
         {"2012.06.28", "2012.06.28 24:00:00", "2012.06.28 23:60:00", "2012.06.28 23:59:60",
          "2012.06.28T10:00:00", "2012.06.28 1:00:00", "2012.02.30 10:00:00", "2012.06.28 10:00",
          "2012.06.28 10:00:00:00", "    .  .   10:00:00"}) {
        EXPECT_EQ(ctot(bad), std::nullopt) << bad;
    }
    for (const char* bad : {"2012062809050", "201206280905070", "20120628240000", "20121301000000",
                            "2012062809050x", "-0120628090507"}) {
        EXPECT_EQ(parse_stamp(bad), std::nullopt) << bad;
    }
}

TEST(dates, seconds_since_midnight) {
    EXPECT_EQ(seconds_since_midnight({2012, 6, 28, 0, 0, 0}), 0);
    // 14 * 3600 + 13 * 60 + 54 = 50400 + 780 + 54 = 51234.
    EXPECT_EQ(seconds_since_midnight({2012, 6, 28, 14, 13, 54}), 51234);
    EXPECT_EQ(seconds_since_midnight({2012, 6, 28, 23, 59, 59}), 86399);
}

TEST(dates, adding_days_crosses_month_year_and_leap_day) {
    struct tc {
        date_time from;
        long long days;
        date_time to;
    };
    // The time of day is kept, as the first case shows. Adding 366 days to 2012.06.28 gives the
    // 29th because that year's leap day is already past and 365 days reach 2013.06.28.
    const tc cases[] = {
        {{2012, 2, 28, 10, 30, 0}, 1, {2012, 2, 29, 10, 30, 0}},
        {{2013, 2, 28, 0, 0, 0}, 1, {2013, 3, 1, 0, 0, 0}},
        {{1900, 2, 28, 0, 0, 0}, 1, {1900, 3, 1, 0, 0, 0}},
        {{2000, 2, 28, 0, 0, 0}, 1, {2000, 2, 29, 0, 0, 0}},
        {{2012, 12, 31, 0, 0, 0}, 1, {2013, 1, 1, 0, 0, 0}},
        {{2013, 1, 1, 0, 0, 0}, -1, {2012, 12, 31, 0, 0, 0}},
        {{2012, 3, 1, 0, 0, 0}, -1, {2012, 2, 29, 0, 0, 0}},
        {{2012, 6, 28, 0, 0, 0}, 366, {2013, 6, 29, 0, 0, 0}},
        {{1899, 12, 30, 0, 0, 0}, 0, {1899, 12, 30, 0, 0, 0}},
        {{1970, 1, 1, 0, 0, 0}, -25569, {1899, 12, 30, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(add_days(c.from, c.days), c.to) << ttoc(c.from) << " " << c.days;
    // Whole dates are compared and hours ignored: only 543 days and 2 hours pass here, yet the
    // answer is 544.
    EXPECT_EQ(days_between({2011, 1, 1, 23, 0, 0}, {2012, 6, 28, 1, 0, 0}), 544);
    EXPECT_EQ(days_between({2012, 6, 28, 0, 0, 0}, {2011, 1, 1, 0, 0, 0}), -544);
    EXPECT_EQ(day_number({1970, 1, 1, 0, 0, 0}), 0);
    EXPECT_EQ(from_day_number(day_number({2024, 5, 17, 0, 0, 0})),
              (date_time{2024, 5, 17, 0, 0, 0}));
}

TEST(dates, every_day_of_a_leap_cycle_round_trips_through_its_text_and_number) {
    // The 1464 days run from here to 2003.12.28, so they take in 2000.02.29 and four turns of the
    // year.
    date_time d{1999, 12, 25, 0, 0, 0};
    long long n = day_number(d);
    for (int i = 0; i < 4 * 366; ++i) {
        ASSERT_TRUE(valid_date(d.year, d.month, d.day)) << ttoc(d);
        ASSERT_EQ(ctod(dtoc(d)), d);
        ASSERT_EQ(day_number(d), n + i);
        d = add_days(d, 1);
    }
    EXPECT_EQ(d, add_days(date_time{1999, 12, 25, 0, 0, 0}, 4 * 366));
}

TEST(dates, adding_seconds_crosses_midnight_both_ways) {
    EXPECT_EQ(add_seconds({2012, 12, 31, 23, 59, 30}, 31), (date_time{2013, 1, 1, 0, 0, 1}));
    EXPECT_EQ(add_seconds({2013, 1, 1, 0, 0, 1}, -31), (date_time{2012, 12, 31, 23, 59, 30}));
    EXPECT_EQ(add_seconds({2012, 6, 28, 12, 0, 0}, -86400 * 2), (date_time{2012, 6, 26, 12, 0, 0}));
    EXPECT_EQ(add_seconds({1969, 12, 31, 23, 59, 59}, 1), (date_time{1970, 1, 1, 0, 0, 0}));
    // One second before day 0 must become day -1 at 23:59:59. A division that rounds towards zero
    // would keep it on day 0.
    EXPECT_EQ(add_seconds({1970, 1, 1, 0, 0, 0}, -1), (date_time{1969, 12, 31, 23, 59, 59}));
}

}  // namespace
}  // namespace orb
