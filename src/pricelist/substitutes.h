// Whether an item has substitutes: a ZAMIEN pair whose first code equals the
// item's code (tag 1, kod_prod + kod_prod_z). The lookup leaves the order
// and the current record of the ZAMIEN table as they were, since other
// screens share it.
#pragma once

#include <string_view>

#include "store/table.h"

namespace orb::pricelist {

// kod_prod as the list holds it (padded or trimmed: trailing blanks are
// ignored); a blank code has no substitutes.
bool has_substitutes(store::table& zamien, std::string_view kod_prod);

}  // namespace orb::pricelist
