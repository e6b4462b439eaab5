// The tables of the vehicle screens under their aliases, opened shared when
// they are not open yet (open_dbc reports a table that cannot be opened and
// the answer is nullptr): the register of sales BAZA_SPS (BSP), the vehicle
// stock POJAZDY (PJK) and the customer sources ZRODLA (SRC).
#pragma once

#include "orders/temp_table.h"
#include "shell/context.h"

namespace orb::vehicles {

inline constexpr const char* bsp_alias = "BSP";
inline constexpr const char* pjk_alias = "PJK";
inline constexpr const char* src_alias = "SRC";
inline constexpr int vin_width = 20;

inline store::table* register_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "BAZA_SPS", bsp_alias);
}
inline store::table* stock_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "POJAZDY", pjk_alias);
}
inline store::table* source_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "ZRODLA", src_alias);
}

}  // namespace orb::vehicles
