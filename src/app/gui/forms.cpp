// The shell's forms: the data folder selection of the first start, the
// login, the information form, the command line, the pastimes and the
// technical-break monitor.
#include "app/gui/forms.h"

#include "pastimes/ui/game1.h"
#include "pastimes/ui/game2.h"
#include "shell/ui/command_line_window.h"
#include "shell/ui/info_form.h"
#include "shell/ui/login_form.h"
#include "shell/ui/stop_sys_timer.h"
#include "shell/ui/sys_dir_form.h"

namespace orb::gui {

orb::shell::ui::shell_forms program_forms(int monitor_second_ms) {
    using orb::shell::context;
    orb::shell::ui::shell_forms f;
    f.get_sys_dir = [](context& ctx, QWidget* parent) {
        return orb::shell::ui::get_sys_dir(ctx, parent);
    };
    f.ask_pas = [](context& ctx, QWidget* parent) { return orb::shell::ui::ask_pas(ctx, parent); };
    f.info_prg = [](context& ctx, QWidget* parent) {
        return orb::shell::ui::info_prg(ctx, parent);
    };
    f.com_line = [](context& ctx, QWidget* parent) { orb::shell::ui::com_line(ctx, parent); };
    f.game1 = [](context& ctx, QWidget* parent) { orb::pastimes::ui::game1(parent, *ctx.clock); };
    f.game2 = [](context& ctx, QWidget* parent) { orb::pastimes::ui::game2(parent, *ctx.clock); };
    // The monitor lives as long as the main window, its parent.
    f.monitor = [monitor_second_ms](context& ctx, std::function<void()> end_program,
                                    QObject* parent) {
        new orb::shell::ui::stop_sys_timer(ctx, std::move(end_program), parent, monitor_second_ms);
    };
    return f;
}

}  // namespace orb::gui
