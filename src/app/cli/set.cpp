// set NAME VALUE: converts VALUE to the variable's type, sets it and saves
// the variable's whole group to its settings file.
#include "app/cli/settings_cmd.h"
#include "shell/settings_groups.h"

namespace orb::cli {

namespace {

int run_set(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 2) return usage("set needs NAME and VALUE");
    auto ctx = open_settings_run(e);
    if (!ctx) return exit_failed;
    auto v = shell::value_for(args[0], args[1]);
    if (!v) {
        ctx->note->message("Nic z tego...", v.message(), msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    }
    ctx->settings.set(args[0], std::move(*v));
    status st = shell::save_group_of(ctx->settings, args[0], ctx->cur_dir, ctx->sys_dir);
    if (!st) {
        ctx->note->message("Nic z tego...", st.message(), msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    }
    return ctx->ending ? exit_failed : exit_ok;
}

const command reg{"set", "set NAME VALUE",
                  "set a settings variable and save its whole group to its file", run_set};

}  // namespace

}  // namespace orb::cli
