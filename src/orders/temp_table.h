// The orders' temporary tables (ZM, ZMO, ZT): discarded and created afresh in
// the session's in-memory database, opened under their alias in the lowest
// free work area (or the area the alias had), leaving the current work area
// as it was. Also the small text and number helpers they share.
#pragma once

#include <string>
#include <string_view>

#include "shell/context.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace orb::orders {

// nullptr when the table cannot be created or opened (the engine reported it).
store::table* recreate_temp(shell::context& ctx, const store::table_def& def,
                            const std::string& alias);

// Opens a container table shared under alias unless the alias is in use,
// leaving the current work area as it was; the open table or nullptr.
store::table* ensure_open(shell::context& ctx, const std::string& table, const std::string& alias);

// The text without trailing blanks.
std::string rtrim(std::string_view s);

// A number by a mask of "9" digits, "," separators and an optional "."
// ("99,999,999.99"), without the leading blanks the mask pads with; 0 gives
// "0" (or "0.00").
std::string mask_number(double v, std::string_view mask);

}  // namespace orb::orders
