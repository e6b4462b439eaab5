#include "shell/settings_value.h"

#include <gtest/gtest.h>

namespace orb::shell {
namespace {

using T = setting_type;

struct round_trip_case {
    T type;
    const char* text;   // what is typed
    const char* shown;  // what format_setting gives back
};

TEST(settings_value, text_form_reads_back_as_the_same_value) {
    const round_trip_case cases[] = {
        {T::text, "Cennik A  ", "Cennik A  "},
        {T::text, "", ""},
        {T::text, "              ", "              "},
        {T::text, "Zażółć gęślą", "Zażółć gęślą"},
        {T::number, "60", "60"},
        {T::number, " 750 ", "750"},
        {T::number, "-5", "-5"},
        {T::number, "0.25", "0.25"},
        {T::number, "123456.789", "123456.789"},
        {T::number, "+7", "7"},
        {T::logical, "true", "true"},
        {T::logical, "F", "false"},
        {T::logical, "Yes", "true"},
        {T::logical, "0", "false"},
        {T::date, "2012.06.28", "2012.06.28"},
        {T::date, "2024.02.29", "2024.02.29"},
        {T::date, "", ""},
        {T::date_time, "2012.06.28 23:59:07", "2012.06.28 23:59:07"},
        {T::date_time, "2012.06.28", "2012.06.28 00:00:00"},
        {T::date_time, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.type)) + " [" + c.text + "]");
        auto v = parse_setting(c.type, c.text);
        ASSERT_TRUE(v.ok()) << v.message();
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(format_setting(*v), c.shown);
        auto again = parse_setting(c.type, format_setting(*v));
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(*again, *v);
    }
}

TEST(settings_value, refuses_text_that_is_not_of_the_type) {
    const std::pair<T, const char*> cases[] = {
        {T::number, ""},
        {T::number, "abc"},
        {T::number, "12x"},
        {T::number, "1e5"},
        {T::number, "1,5"},
        {T::number, "nan"},
        {T::logical, "maybe"},
        {T::logical, ""},
        {T::date, "2012-06-28"},
        {T::date, "2023.02.29"},
        {T::date, "2012.13.01"},
        {T::date, "2012.6.28"},
        {T::date, "2012.06.28x"},
        {T::date_time, "2012.06.28 24:00:00"},
        {T::date_time, "2012.06.28 12:00"},
        {T::text, "\xff\xfe"},
    };
    for (const auto& [t, text] : cases) {
        SCOPED_TRACE(std::string(type_name(t)) + " [" + text + "]");
        EXPECT_FALSE(parse_setting(t, text).ok());
    }
}

TEST(settings_value, type_names_read_back) {
    for (T t : {T::text, T::number, T::logical, T::date, T::date_time}) {
        auto back = type_from_name(type_name(t));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(*back, t);
    }
    EXPECT_FALSE(type_from_name("memo").ok());
}

TEST(settings_value, a_date_drops_the_time_of_day) {
    auto v = setting_value::of_date({2012, 6, 28, 13, 14, 15});
    EXPECT_EQ(format_setting(v), "2012.06.28");
    EXPECT_EQ(v.when, (date_time{2012, 6, 28}));
}

}  // namespace
}  // namespace orb::shell
