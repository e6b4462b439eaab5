#include "rates/currency_names.h"

#include "shell/settings_groups.h"

namespace orb::rates {
namespace {

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

int keep_names(shell::settings_store& s, const nbp_table& a) {
    int over = 0;
    for (size_t i = 0; i < a.positions.size(); ++i) {
        const nbp_position& p = a.positions[i];
        if (i >= name_slots) {
            ++over;
            continue;
        }
        if (!p.problem.empty()) continue;
        const std::string j = std::to_string(i + 1);
        s.set("wal_k" + j, shell::setting_value::of_text(p.code));
        s.set("wal_n" + j, shell::setting_value::of_text(p.name));
    }
    return over;
}

std::string currency_name(const shell::settings_store& s, std::string_view code) {
    const std::string want = trim_right(std::string(code));
    if (want.empty()) return {};
    for (int j = 1; j <= name_slots; ++j) {
        if (trim_right(s.text("wal_k" + std::to_string(j))) == want)
            return s.text("wal_n" + std::to_string(j));
    }
    return {};
}

status save_names(const shell::context& ctx) {
    return shell::save_group_of(ctx.settings, "wal_k1", ctx.cur_dir, ctx.sys_dir);
}

status reload_names(shell::context& ctx) {
    return shell::restore_group(ctx.settings, *shell::find_group("WALUTY.MEM"), ctx.cur_dir,
                                ctx.sys_dir, *ctx.note);
}

}  // namespace orb::rates
