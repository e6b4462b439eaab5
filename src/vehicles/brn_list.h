// The line-of-business list of the picker get_brn: 50 entries built into the
// program, loaded afresh into the temporary table BRN (kod C5, grupa C100,
// branza C100) each time the picker opens, in their listed order. Codes
// whose characters 3 to 5 are "000" are group headings: they carry the
// group's name and cannot be picked.
#pragma once

#include <string>
#include <vector>

#include "shell/context.h"
#include "store/table.h"

namespace orb::vehicles {

struct brn_entry {
    const char* kod;
    const char* grupa;
    const char* branza;
};

inline constexpr const char* brn_alias = "BRN";

const std::vector<brn_entry>& brn_entries();

// A group heading: characters 3 to 5 of the code are "000".
bool is_brn_heading(const std::string& kod);

// BRN created afresh and filled, positioned on its first row; nullptr when it
// cannot be created (the engine has reported it).
store::table* load_brn(shell::context& ctx);

}  // namespace orb::vehicles
