// The run of the get and set commands.
#include "app/cli/settings_cmd.h"

#include <filesystem>

#include "shell/settings_groups.h"

namespace orb::cli {

std::unique_ptr<shell::context> open_settings_run(const env& e) {
    auto ctx = open_run(e);
    if (!ctx) return nullptr;
    const shell::settings_group& g = *shell::find_group("VERSION.MEM");
    std::string path = shell::group_path(g, ctx->cur_dir, ctx->sys_dir);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (status st = ctx->settings.restore(path); !st) {
            ctx->note->message("Nic z tego...",
                               "Plik ustawień " + path + " jest uszkodzony: " + st.message() +
                                   "\nObowiązują ustawienia domyślne.",
                               msg_icon::exclamation, msg_buttons::ok, 4000);
        }
    }
    return ctx;
}

}  // namespace orb::cli
