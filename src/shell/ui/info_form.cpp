// info_prg: the program information window under the system's title.
#include "shell/ui/info_form.h"

#include "shell/ui/info_window.h"

namespace orb::shell::ui {

void info_prg(orb::shell::context& ctx, QWidget* parent) {
    info_window w(ctx, "OBSŁUGA CENNIKÓW DOSTAWCÓW", parent);
    w.exec();
}

}  // namespace orb::shell::ui
