// Replacing a container table whole, as the vehicle catalogue update does
// with the stock and the catalogue tables: the table is opened exclusively
// under its alias (the alias's shared cursor of this run is closed first),
// every record is removed and the new ones are appended, all in one
// transaction, and the table is opened shared again under the alias.
//
// When the table cannot be opened exclusively (another copy has it open),
// open_dbc has reported the attempts to the error handler; the table keeps
// its records and is opened shared again. When the filler fails (a record
// of the file that cannot be read or does not fit), the transaction is
// rolled back: the table holds exactly what it held before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::vehicles {

enum class replace_outcome { replaced, in_use, failed };

struct replace_result {
    replace_outcome outcome = replace_outcome::failed;
    int64_t records = 0;  // records appended (replaced only)
    std::string message;  // why the filler failed ("" otherwise)
};

// Appends the new records to the emptied table; counts them in appended. A
// failure undoes the whole replacement.
using table_filler = std::function<status(store::table& t, int64_t& appended)>;

replace_result replace_table(shell::context& ctx, const std::string& table,
                             const std::string& alias, const table_filler& fill);

}  // namespace orb::vehicles
