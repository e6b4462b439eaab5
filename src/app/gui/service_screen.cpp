// The service screen's opener with its hooks.
#include "app/gui/service_screen.h"

#include "service/ui/cen_ser.h"
#include "shell/ui/w_cen.h"

namespace orb::gui {

orb::shell::screen_opener service_screen_opener(orb::shell::ui::shell_app& app) {
    orb::service::ui::cen_ser_hooks hooks;
    // "Koniec pracy": the screen has closed every table; the run ends at once.
    hooks.end_program = [&app] { app.end_now(); };
    return orb::service::ui::cen_ser_opener(std::move(hooks));
}

}  // namespace orb::gui
