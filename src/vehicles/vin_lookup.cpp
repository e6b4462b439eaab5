#include "vehicles/vin_lookup.h"

#include "common/codepage.h"
#include "orders/temp_table.h"
#include "vehicles/sale_fields.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

std::optional<stock_vehicle> find_stock_vehicle(shell::context& ctx, const std::string& typed) {
    const std::string key = alltrim(typed);
    if (key.empty()) return std::nullopt;
    store::table* pjk = stock_table(ctx);
    if (!pjk || !pjk->set_order(1)) return std::nullopt;
    if (!pjk->seek(utf8_left(key, vin_width))) return std::nullopt;
    stock_vehicle v;
    v.vin = orders::rtrim(pjk->text("VIN"));
    v.marka = orders::rtrim(pjk->text("MARKA"));
    v.model = orders::rtrim(pjk->text("MODEL"));
    v.wersja = orders::rtrim(pjk->text("WERSJA"));
    v.nr_rej_pl = orders::rtrim(pjk->text("NR_REJ_PL"));
    v.gwar_term = pjk->date("GWAR_TERM");
    return v;
}

std::string complete_vin(const std::string& typed, const std::string& remembered) {
    if (remembered.empty() || utf8_length(alltrim(typed)) >= 17) return typed;
    return remembered;
}

}  // namespace orb::vehicles
