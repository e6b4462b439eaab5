// koniec_pracy: keep the window's place and end the event loop.
#include "shell/koniec_pracy.h"

#include "shell/settings_groups.h"

namespace orb::shell {

void koniec_pracy(context& ctx, std::string_view tp_e, const window_geometry& now, bool& test_end2,
                  const std::function<void()>& end_loop) {
    // The geometry first: once the loop is told to end, a message about an
    // unwritable SCR.MEM could no longer be shown.
    store_geometry(ctx.settings, now);
    if (!ctx.sys_dir.empty()) {
        status st = save_group_of(ctx.settings, "scr_h", ctx.cur_dir, ctx.sys_dir);
        if (!st) {
            ctx.note->message("Nic z tego...", st.message(), msg_icon::exclamation, msg_buttons::ok,
                              4000);
        }
    }
    if (tp_e == "FULL") {
        test_end2 = true;
        if (end_loop) end_loop();
    }
}

}  // namespace orb::shell
