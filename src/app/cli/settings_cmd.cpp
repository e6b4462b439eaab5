// The run of the get and set commands.
#include "app/cli/settings_cmd.h"

#include "shell/settings_groups.h"

namespace orb::cli {

std::unique_ptr<shell::context> open_settings_run(const env& e, bool reads_only) {
    auto ctx = open_run(e, {.reads_only = reads_only});
    if (!ctx) return nullptr;
    // A damaged VERSION.MEM has had its message and leaves the version
    // variables empty: get shows them so, and set saves the group afresh.
    static_cast<void>(shell::restore_group(ctx->settings, *shell::find_group("VERSION.MEM"),
                                           ctx->cur_dir, ctx->sys_dir, *ctx->note));
    return ctx;
}

}  // namespace orb::cli
