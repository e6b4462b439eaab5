#include "support/price_run.h"

#include <algorithm>
#include <vector>

#include "shell/settings_groups.h"

namespace orb::bench {

price_run::price_run(const std::string& dir) {
    ctx.sys_dir = dir;
    ctx.cur_dir = dir;
    ctx.note = &note;
    ctx.errors = &errors;
    ctx.clock = &clock;
    ctx.glob_open = "NOSELECT";
    ctx.glob_vat_a = 23;
    for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k =
        std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace orb::bench
