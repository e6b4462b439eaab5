// The data pairs that lie in the data folder's "import" folder: a table
// (".dbf") and its text companion (".drl") with the same stem, as the
// supplier publishes them (stem = 14-digit stamp + "_info", "_stan" ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orb::pricelist {

struct import_pair {
    std::string stem;  // the chosen name without its extension
    std::string dbf;   // full path of stem + ".dbf" in any case; "" when absent
    std::string drl;   // full path of stem + ".drl" in any case; "" when absent
};

// The pair of the last name, in sorted order, among the regular files of
// folder that match mask ("??????????????_INFO.*"; case-insensitive).
// nullopt when no name matches (also when the folder is missing).
std::optional<import_pair> newest_pair(const std::string& folder, std::string_view mask);

// The full path of the regular file of folder named name in any case of its
// letters; "" when there is none.
std::string find_nocase(const std::string& folder, std::string_view name);

}  // namespace orb::pricelist
