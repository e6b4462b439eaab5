// main_cen: tables, one screen at a time, version, login, screen.
#include "shell/main_cen.h"

#include "shell/check_ver.h"
#include "shell/open_all.h"
#include "shell/profile_issue.h"
#include "shell/startup.h"

namespace orb::shell {

main_cen_outcome main_cen(context& ctx, work_screens& screens, std::string_view tpc,
                          const main_cen_hooks& hooks) {
    if (!open_all(ctx)) return main_cen_outcome::tables_failed;
    if (screens.focus_open()) return main_cen_outcome::focused_open;
    all_sets(ctx);
    if (!check_ver(ctx)) return main_cen_outcome::version_refused;
    if (ctx.glob_log.empty() && !ctx.profile_loaded) {
        // Nobody can log in without a profile: say what is missing and how
        // an administrator issues it, rather than offer a login that fails.
        ctx.note->message("Brak profilu klienta", no_profile_text(ctx.sys_dir), msg_icon::stop,
                          msg_buttons::ok, 0);
        return main_cen_outcome::no_profile;
    }
    if (ctx.glob_log.empty()) {
        bool logged = hooks.ask_pas && hooks.ask_pas(ctx);
        if (!logged || ctx.glob_log.empty()) {
            // A login form that ended the run has said so already.
            if (!ctx.ending) {
                ctx.note->message("Nic z tego...", "Błędne logowanie...", msg_icon::stop,
                                  msg_buttons::ok, 4000);
            }
            if (hooks.quit) hooks.quit();
            return main_cen_outcome::login_failed;
        }
    }
    if (tpc.size() != 1) return main_cen_outcome::nothing_opened;
    return screens.open(ctx, tpc[0]) ? main_cen_outcome::opened : main_cen_outcome::nothing_opened;
}

}  // namespace orb::shell
