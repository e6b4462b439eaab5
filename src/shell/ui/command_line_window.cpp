// com_line: the password prompt, then the command-line window, with every
// table and container closed before and after.
#include "shell/ui/command_line_window.h"

#include "shell/ui/command_line_form.h"
#include "shell/ui/tak_nie.h"
#include "shell/work_areas.h"

namespace orb::shell::ui {

void com_line(orb::shell::context& ctx, QWidget* parent) {
    close_work_areas(ctx);
    if (tak_nie("Obsługa wiersza polecenia", ctx.profile.command_password_hash, parent)) {
        command_line_form form(ctx, parent);
        form.exec();
    }
    ctx.areas.close_all();
}

}  // namespace orb::shell::ui
