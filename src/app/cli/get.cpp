// get NAME: prints a settings variable's value (texts with their trailing
// blanks) on standard output.
#include <iostream>

#include "app/cli/settings_cmd.h"
#include "shell/settings_groups.h"

namespace orb::cli {

namespace {

int run_get(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("get needs one NAME");
    auto ctx = open_settings_run(e, true);
    if (!ctx) return exit_failed;
    const shell::setting_value* v = ctx->settings.find(args[0]);
    if (!v) {
        ctx->note->message("Nic z tego...", "Nieznana zmienna ustawień: " + args[0], msg_icon::stop,
                           msg_buttons::ok, 0);
        return exit_failed;
    }
    std::cout << shell::format_setting(*v) << "\n";
    return ctx->ending ? exit_failed : exit_ok;
}

const command reg{"get", "get NAME", "print a settings variable", run_get};

}  // namespace

}  // namespace orb::cli
