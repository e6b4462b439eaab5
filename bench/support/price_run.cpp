#include "support/price_run.h"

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

}  // namespace orb::bench
