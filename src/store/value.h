// A field value as the program sees it: C text (UTF-8, padded to the field's
// width when read), N number, D date and T date-time (both as date_time; an
// empty date has every part 0), L logical.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "common/clock.h"

namespace orb::store {

using value = std::variant<std::string, double, date_time, bool>;

// One record as name -> value pairs in field order (names upper case).
struct field_value {
    std::string name;
    value v;
};
using record = std::vector<field_value>;

}  // namespace orb::store
