// get_sys_dir: the data folder selection form and what "Gotowe" stores.
#include "shell/ui/sys_dir_form.h"

#include "shell/sys_dir.h"
#include "shell/ui/sys_dir_dialog.h"

namespace orb::shell::ui {

std::optional<std::string> get_sys_dir(orb::shell::context& ctx, QWidget* parent) {
    return get_sys_dir(ctx, parent, ctx.cur_dir, true);
}

std::optional<std::string> get_sys_dir(orb::shell::context& ctx, QWidget* parent,
                                       const std::string& folder, bool read_only) {
    sys_dir_dialog form(sys_dir_proposal(ctx.settings, folder), read_only, parent);
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    const status st = confirm_sys_dir(ctx.settings, form.field(), folder);
    if (!st && ctx.note)
        ctx.note->message("Nic z tego...", st.message(), msg_icon::exclamation, msg_buttons::ok,
                          4000);
    return ctx.settings.text("sys_dir");
}

}  // namespace orb::shell::ui
