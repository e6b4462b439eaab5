// One settings variable's typed value: text (kept at its full length,
// trailing blanks included), number, logical, date or date-time. Conversions
// to and from the text form that the command line and the files use.
#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/result.h"

namespace orb::shell {

enum class setting_type { text, number, logical, date, date_time };

struct setting_value {
    setting_type type = setting_type::text;
    std::string text;      // type text
    double number = 0;     // type number
    bool logical = false;  // type logical
    date_time when;        // types date and date_time; all zero = empty date

    static setting_value of_text(std::string t);
    static setting_value of_number(double n);
    static setting_value of_logical(bool b);
    static setting_value of_date(date_time d);  // the time of day is dropped
    static setting_value of_date_time(date_time d);

    bool operator==(const setting_value&) const = default;
};

// The name written into settings files and shown in messages: "text",
// "number", "logical", "date", "date_time".
std::string_view type_name(setting_type t);
// The type of a name written by type_name; failure for any other name.
result<setting_type> type_from_name(std::string_view name);

// The value as text: texts as they are; numbers without a trailing ".0"
// (60, 0.25); logicals "true"/"false"; dates "YYYY.MM.DD", date-times
// "YYYY.MM.DD hh:mm:ss", empty dates "".
std::string format_setting(const setting_value& v);

// Reads text as a value of type t (the inverse of format_setting). Numbers:
// a plain decimal, blanks around it allowed; logicals: true/false, t/f,
// yes/no, 1/0 in any case; dates: "YYYY.MM.DD" or "" (empty), checked for a
// real calendar day; date-times also "YYYY.MM.DD hh:mm:ss". Failure says why.
result<setting_value> parse_setting(setting_type t, std::string_view text);

}  // namespace orb::shell
