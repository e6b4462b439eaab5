// info_prg: the program information window under the system's title.
#include "shell/ui/info_form.h"

#include "shell/ui/info_window.h"

namespace orb::shell::ui {

bool info_prg(orb::shell::context& ctx, QWidget* parent) {
    info_window w(ctx, "OBSŁUGA CENNIKÓW DOSTAWCÓW", parent);
    w.exec();
    return w.ends_program();
}

}  // namespace orb::shell::ui
