// The vehicle list list_car: the supplier's vehicle stock POJAZDY filtered by
// its status into a temporary result, every field in the table's order.
//   'W' free vehicles: STATUS does not begin with "S";
//   'S' vehicles sold to dealers: STATUS begins with "S" and its third
//       character is not "2" (a shorter status has a blank there).
// Deleted records are not listed. Rebuilt from the table each time it is
// asked, so a catalogue update made meanwhile shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/context.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace orb::vehicles {

struct car_list {
    std::vector<store::field_def> fields;  // POJAZDY's fields in order
    std::vector<store::row> rows;          // in record order
};

bool status_listed(char kind, const std::string& status);

// nullopt when POJAZDY cannot be opened (open_dbc has said why) or the kind
// is neither 'W' nor 'S'.
std::optional<car_list> list_cars(shell::context& ctx, char kind);

}  // namespace orb::vehicles
