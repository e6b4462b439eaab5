#include "vehicles/car_list.h"

#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

bool status_listed(char kind, const std::string& status) {
    const bool sold = !status.empty() && status[0] == 'S';
    if (kind == 'W') return !sold;
    if (kind == 'S') return sold && !(status.size() >= 3 && status[2] == '2');
    return false;
}

std::optional<car_list> list_cars(shell::context& ctx, char kind) {
    if (kind != 'W' && kind != 'S') return std::nullopt;
    store::table* pjk = stock_table(ctx);
    if (!pjk) return std::nullopt;
    const int order = pjk->order();
    const bool desc = pjk->descending();
    const int64_t at = pjk->recno();
    car_list out;
    out.fields = pjk->def().fields;
    const auto status_at = [&]() -> int {
        for (size_t i = 0; i < out.fields.size(); ++i)
            if (out.fields[i].name == "STATUS") return static_cast<int>(i);
        return -1;
    }();
    pjk->set_order(0);
    for (pjk->go_top(); !pjk->eof();) {
        std::vector<store::row> window = pjk->fetch(256);
        if (window.empty()) break;
        for (auto& r : window) {
            const std::string status =
                status_at >= 0 && std::holds_alternative<std::string>(r.values[status_at])
                    ? std::get<std::string>(r.values[status_at])
                    : std::string();
            if (status_listed(kind, status)) out.rows.push_back(std::move(r));
        }
        pjk->skip(static_cast<int64_t>(window.size()));
    }
    pjk->set_order(order, desc);
    if (at > 0) pjk->go(at);
    return out;
}

}  // namespace orb::vehicles
