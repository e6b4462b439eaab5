// The substitutes right-click of the price-list screen, around the viewer.
//
// substitutes_wanted: when ZAMIEN (alias ZMM) has no pair whose first code
// is the item's code (or is not open), shows "Ten towar nie ma
// zamienników..." (title "Przykro mi...", 4 s) and answers false; otherwise
// empties glob_kdp and answers true: the caller opens the viewer, which
// leaves the chosen code in glob_kdp.
//
// after_substitutes: a chosen code sorts the list by code (tag 1) and moves
// to that code (to the nearest item after it when the list lacks it); no
// code returns to the remembered record (none: past the last row).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/context.h"
#include "store/table.h"

namespace orb::pricelist {

inline constexpr const char* no_substitutes_title = "Przykro mi...";
inline constexpr const char* no_substitutes_text = "Ten towar nie ma zamienników...";

// The item the right-click asks about: the list's current record and its
// code (0 and "" past the last row).
struct substitutes_item {
    int64_t recno = 0;
    std::string kod_prod;
};
substitutes_item substitutes_item_of(store::table& list);

bool substitutes_wanted(shell::context& ctx, std::string_view kod_prod);

void after_substitutes(store::table& list, std::string_view glob_kdp, int64_t remembered);

}  // namespace orb::pricelist
