// How field values are held in the store and shown in keys: numbers rounded
// half away from zero to the field's decimals and checked against the width
// (sign and decimal point included), dates as 'YYYY-MM-DD' and date-times as
// 'YYYY-MM-DD hh:mm:ss' (an empty date is no value at all), and the key texts
// of dates (year.month.day) and numbers (right-aligned, fixed width).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "store/catalogue.h"
#include "store/value.h"

namespace orb::store {

// Numbers are rounded by orb::round_decimals and written by orb::fixed_text
// (common/rounding.h).
// true when x, rounded, takes at most width characters with its decimals.
bool number_fits(double x, int width, int decimals);

// The calendar checks of a non-empty date (1..9999, real month and day) and
// of a time of day.
bool valid_date(const date_time& d);
bool valid_time(const date_time& d);

// Stored forms. Empty dates have none (nullopt).
std::optional<std::string> iso_date(const date_time& d);
std::optional<std::string> iso_date_time(const date_time& d);
// Reads 'YYYY-MM-DD' or 'YYYY-MM-DD hh:mm:ss'; nullopt when malformed.
std::optional<date_time> parse_iso(std::string_view s);

// Key texts: "2012.06.28" (10 blanks when empty), "2012.06.28 14:05:09"
// (19 blanks when empty), a number right-aligned in width characters with
// the given decimals ("*" x width when it does not fit).
std::string dtoc_text(const date_time& d);
std::string ttoc_text(const date_time& d);
std::string str_text(double x, int width, int decimals = 0);

// A blank value of a field: "" padded, 0, an empty date, false.
value blank_value(const field_def& f);

// Checks v against f and gives the value as it would be stored (text without
// trailing blanks, number rounded, date without its time part); nullopt with
// a reason when it does not fit or is of the wrong type.
struct checked_value {
    std::optional<value> v;
    std::string reason;
};
checked_value check_value(const field_def& f, const value& v);

}  // namespace orb::store
