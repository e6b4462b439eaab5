// cnv_c for many amounts at once, as the vehicle price configurator totals
// them: each currency's rate is looked up once (rate_lookup.h: zloty codes
// and a blank code 1, the newest TAB_KUR mid rate, 0 without an entry) and
// kept for the converter's life, so a list of hundreds of prices costs one
// lookup per currency. Every amount is rounded on its own, half away from
// zero to 2 decimals, as cnv_c rounds it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "store/database.h"

namespace orb::rates {

class zloty_converter {
  public:
    // db nullptr: no rate table, so every currency but the zloty is 0.
    explicit zloty_converter(store::database* db) : db_(db) {}

    double cnv_c(double amount, std::string_view code);
    double rate(std::string_view code);

  private:
    store::database* db_;
    std::map<std::string, double, std::less<>> rates_;
};

}  // namespace orb::rates
