// The tables of the service screen under their aliases, opened shared when
// they are not open yet (open_dbc reports a table that cannot be opened and
// the answer is nullptr): the inspection register BAZA_SRV (BSR), and the
// vehicle screens' register of sales BAZA_SPS (BSP) and stock POJAZDY (PJK),
// whose end dates this screen writes and whose vehicles it looks up.
#pragma once

#include "orders/temp_table.h"
#include "shell/context.h"
#include "vehicles/vehicle_tables.h"

namespace orb::service {

inline constexpr const char* bsr_alias = "BSR";

inline store::table* inspection_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "BAZA_SRV", bsr_alias);
}

}  // namespace orb::service
