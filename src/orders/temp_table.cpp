#include "orders/temp_table.h"

#include "common/text.h"
#include "store/access.h"

namespace orb::orders {

store::table* recreate_temp(shell::context& ctx, const store::table_def& def,
                            const std::string& alias) {
    const int current = ctx.areas.current_area();
    int area = ctx.areas.area_of(alias).value_or(0);
    if (area) ctx.areas.close_area(area);
    store::database& temp = ctx.areas.temp(*ctx.errors);
    if (temp.has_table(def.name) && !temp.drop_table(def.name)) return nullptr;
    if (!temp.create_table(def)) return nullptr;
    for (const auto& tag : def.tags)
        if (!temp.create_tag(def.name, tag)) return nullptr;
    auto t = temp.open(def.name, store::access::shared);
    if (!t) return nullptr;
    if (!area) area = ctx.areas.lowest_free_area();
    store::table* raw = t.get();
    ctx.areas.put(area, alias, std::move(t));
    ctx.areas.select(current);
    return raw;
}

store::table* ensure_open(shell::context& ctx, const std::string& table, const std::string& alias) {
    if (store::table* t = ctx.areas.at(alias)) return t;
    const int current = ctx.areas.current_area();
    const std::string saved_open = ctx.glob_open;
    ctx.glob_open = "NOSELECT";
    const bool ok = store::open_dbc(ctx, ctx.glob_sys, table, "S", alias);
    ctx.glob_open = saved_open;
    ctx.areas.select(current);
    return ok ? ctx.areas.at(alias) : nullptr;
}

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string mask_number(double v, std::string_view mask) {
    std::string out = transzero(v, mask);
    if (v == 0) {
        const size_t dot = mask.find('.');
        out = dot == std::string_view::npos ? "0" : "0." + std::string(mask.size() - dot - 1, '0');
    }
    size_t lead = 0;
    while (lead < out.size() && out[lead] == ' ') ++lead;
    return out.substr(lead);
}

}  // namespace orb::orders
