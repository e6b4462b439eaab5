#include "rates/zloty_converter.h"

#include "common/rounding.h"
#include "rates/rate_lookup.h"

namespace orb::rates {

double zloty_converter::rate(std::string_view code) {
    if (code.find_first_not_of(' ') == std::string_view::npos || is_zloty_code(code)) return 1;
    if (auto it = rates_.find(code); it != rates_.end()) return it->second;
    const double r = db_ ? find_rate(*db_, code).rate : 0.0;
    rates_.emplace(std::string(code), r);
    return r;
}

double zloty_converter::cnv_c(double amount, std::string_view code) {
    return round_decimals(amount * rate(code), 2);
}

}  // namespace orb::rates
