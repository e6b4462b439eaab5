// The service screen's date rules: "+ 1 rok" (yesterday a year later, none
// when yesterday was 29 February), the block caption (the day before the
// block date) and the warranty caption after a lookup.
#include "service/service_dates.h"

#include <gtest/gtest.h>

#include "common/dates.h"

namespace orb::service {
namespace {

TEST(service_dates, plus_one_year_is_yesterday_a_year_later) {
    const struct {
        date_time today;
        const char* want;
    } cases[] = {
        {{2024, 5, 17}, "2025.05.16"},
        {{2024, 3, 1}, ""},  // yesterday was 29 February 2024: no such day in 2025
        {{2023, 3, 1}, "2024.02.28"},
        {{2027, 3, 1}, "2028.02.28"},  // into a leap year: 28 February stays
        {{2024, 1, 1}, "2024.12.31"},  // yesterday was last year
        {{2024, 2, 29}, "2025.02.28"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(dtoc(plus_one_year(c.today)), c.want) << dtoc(c.today);
}

TEST(service_dates, block_caption_names_the_day_before) {
    EXPECT_EQ(block_caption({2024, 5, 17}), "ważność do dnia: 2024.05.16");
    EXPECT_EQ(block_caption({2024, 3, 1}), "ważność do dnia: 2024.02.29");
    EXPECT_EQ(block_caption({2025, 1, 1}), "ważność do dnia: 2024.12.31");
    EXPECT_EQ(block_caption({}), "");
}

TEST(service_dates, lookup_caption_by_section) {
    EXPECT_EQ(lookup_caption({2028, 5, 16}, true), "Gwarancja ważna do dnia: 2028.05.16");
    EXPECT_EQ(lookup_caption({2028, 5, 16}, false), "Gwarancja ważna do dnia: 2028.05.16");
    EXPECT_EQ(lookup_caption({}, true), "Gwarancja ważna do dnia: brak danych");
    EXPECT_EQ(lookup_caption({}, false), "Gwarancja ważna do dnia: ");
}

}  // namespace
}  // namespace orb::service
