// The incremental search of the price-list screen and its two sort labels.
//
// The key is the search text trimmed and upper-cased (Polish letters
// included). It is sought as a key prefix, first on tag 1 (the upper-case
// code), then on tag 2 (the upper-case name). The text is only ever a value
// compared with keys: quotes, percent signs, underscores and the like are
// plain characters. An empty key finds the first item in code order.
//
//  - found by code: the list is in code order, on the found item;
//  - found by name: the list is in name order, on the found item;
//  - neither: the list is left in name order and back on the item it was on
//    before the search (none, when it was on none), so the grid keeps its
//    rows; the window shows the search text red and does not redraw.
// The search never runs the record display.
#pragma once

#include <string>
#include <string_view>

#include "store/table.h"

namespace orb::pricelist {

enum class search_found { by_code, by_name, neither };

struct search_result {
    search_found found = search_found::neither;
    std::string key;  // the key that was sought
};

// Searches the list table t (the table under CEN_ZEW).
search_result incremental_search(store::table& t, std::string_view text);

// Sorts by tag (1 "Oznaczenie", 2 "Nazwa") staying on the current item; a
// table on no item goes to its first one. false when the table lacks the tag.
bool sort_staying(store::table& t, int tag);

}  // namespace orb::pricelist
