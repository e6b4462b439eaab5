// The system's text forms of dates and times, and the date arithmetic the
// programs need. All functions are pure.
//
//   date       "YYYY.MM.DD"            (2012.06.28)   dtoc / ctod
//   date-time  "YYYY.MM.DD hh:mm:ss"   24-hour clock  ttoc / ctot
//   stamp      "YYYYMMDDhhmmss"        14 digits      stamp / parse_stamp
//
// The empty date (orb::date_time with all fields zero) is written as "" by
// dtoc and ttoc and as 14 blanks by stamp; every parser reads a text made
// only of blanks (and of the separators "." ":") as the empty date. A parser
// gives nullopt for any other text that is not exactly its form or that
// names no real day or time (2013.02.29, 24:00:00, month 13 ...). Years run
// from 1 to 9999. Where a fixed width is needed (index keys, grids), pad
// with date_text_width / date_time_text_width.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"

namespace orb {

inline constexpr int date_text_width = 10;
inline constexpr int date_time_text_width = 19;
inline constexpr int stamp_width = 14;

bool is_leap_year(int year);
// 28..31; 0 for a month outside 1..12.
int days_in_month(int year, int month);
// A real calendar day, year 1..9999.
bool valid_date(int year, int month, int day);
// A real day and a time of day 00:00:00..23:59:59. The empty date is not valid.
bool valid_date_time(const date_time& t);

std::string dtoc(const date_time& t);   // "YYYY.MM.DD", "" for the empty date
std::string ttoc(const date_time& t);   // "YYYY.MM.DD hh:mm:ss", "" for the empty date
std::string stamp(const date_time& t);  // "YYYYMMDDhhmmss", 14 blanks for the empty date

// The date of "YYYY.MM.DD"; the time of day is 00:00:00.
std::optional<date_time> ctod(std::string_view text);
// The date and time of "YYYY.MM.DD hh:mm:ss".
std::optional<date_time> ctot(std::string_view text);
// The date and time of a 14-digit stamp.
std::optional<date_time> parse_stamp(std::string_view text);

// hour * 3600 + minute * 60 + second.
int seconds_since_midnight(const date_time& t);

// Days since 1970-01-01 of the date part (negative before it). For a valid
// date; the empty date gives the number of 0000-00-00 and should not be used.
long long day_number(const date_time& t);
// The date of a day number, time 00:00:00.
date_time from_day_number(long long days);
// b - a in whole days (time of day ignored).
long long days_between(const date_time& a, const date_time& b);

// The same time of day `days` later (earlier when negative), over month and
// year ends and leap days. The empty date stays empty.
date_time add_days(const date_time& t, long long days);
// `seconds` later (earlier when negative), over midnight. The empty date stays empty.
date_time add_seconds(const date_time& t, long long seconds);

}  // namespace orb
