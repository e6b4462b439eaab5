// Whether an item has substitutes: a ZAMIEN pair whose first code equals the
// item's code (tag 1, kod_prod + kod_prod_z). The lookup leaves the order
// and the current record of the ZAMIEN table as they were, since other
// screens share it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/table.h"

namespace orb::pricelist {

// kod_prod as the list holds it (padded or trimmed: trailing blanks are
// ignored); a blank code has no substitutes.
bool has_substitutes(store::table& zamien, std::string_view kod_prod);

// The same for many codes (a window of grid rows), answered in their order.
// The pairs are read in key order from the smallest code on, a window of
// pairs at a time, so a run of codes costs a seek and a read, not a seek per
// code.
std::vector<bool> has_substitutes(store::table& zamien, const std::vector<std::string>& codes);

// The same answer as a mark the rows of a list table read with them
// (store::table::set_key_mark on the list): none when ZAMIEN is in another
// database, where has_substitutes answers instead.
std::optional<store::key_mark> substitutes_mark(const store::table& list,
                                                const store::table& zamien);

}  // namespace orb::pricelist
