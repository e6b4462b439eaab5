#include "vehicles/vin_lookup.h"

#include "common/codepage.h"
#include "orders/temp_table.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

}  // namespace

std::optional<stock_vehicle> find_stock_vehicle(shell::context& ctx, const std::string& typed) {
    const std::string key = trim(typed);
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
    return v;
}

std::string complete_vin(const std::string& typed, const std::string& remembered) {
    if (remembered.empty() || utf8_length(trim(typed)) >= 17) return typed;
    return remembered;
}

}  // namespace orb::vehicles
