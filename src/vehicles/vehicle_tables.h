// The tables of the vehicle screens under their aliases, opened shared when
// they are not open yet (open_dbc reports a table that cannot be opened and
// the answer is nullptr): the register of sales BAZA_SPS (BSP), the vehicle
// stock POJAZDY (PJK), the customer sources ZRODLA (SRC), and the price
// catalogue: the models MODELE (MD), versions WERSJE (WR) and equipment
// options WYPOSAZ (WP).
#pragma once

#include "orders/temp_table.h"
#include "shell/context.h"

namespace orb::vehicles {

inline constexpr const char* bsp_alias = "BSP";
inline constexpr const char* pjk_alias = "PJK";
inline constexpr const char* src_alias = "SRC";
inline constexpr const char* md_alias = "MD";
inline constexpr const char* wr_alias = "WR";
inline constexpr const char* wp_alias = "WP";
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

inline store::table* model_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "MODELE", md_alias);
}
inline store::table* version_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "WERSJE", wr_alias);
}
inline store::table* option_table(shell::context& ctx) {
    return orders::ensure_open(ctx, "WYPOSAZ", wp_alias);
}

}  // namespace orb::vehicles
