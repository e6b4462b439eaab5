// The VIN lookup of the vehicle screen in the supplier's vehicle stock
// POJAZDY (alias PJK, opened shared when it is not open): the first vehicle in
// VIN order whose VIN begins with the trimmed text typed so far.
//
// An empty text, a stock that is empty, or a stock that cannot be opened
// (open_dbc has said why) finds nothing. The completion on leaving the field
// takes the remembered full VIN while the trimmed field is shorter than 17.
#pragma once

#include <optional>
#include <string>

#include "common/clock.h"
#include "shell/context.h"

namespace orb::vehicles {

struct stock_vehicle {
    std::string vin;  // the full VIN, without trailing blanks
    std::string marka, model, wersja, nr_rej_pl;
    date_time gwar_term;  // the warranty's end; empty when the stock holds none
};

std::optional<stock_vehicle> find_stock_vehicle(shell::context& ctx, const std::string& typed);

// What the VIN field holds after it loses the focus.
std::string complete_vin(const std::string& typed, const std::string& remembered);

}  // namespace orb::vehicles
