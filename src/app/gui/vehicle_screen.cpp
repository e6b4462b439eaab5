// The vehicle screen's opener with its hooks. The catalogue update and the
// price configurator are not part of the program yet: their buttons do
// nothing until their hooks are given here.
#include "app/gui/vehicle_screen.h"

#include "shell/ui/w_cen.h"
#include "vehicles/ui/cen_car.h"

namespace orb::gui {

orb::shell::screen_opener vehicle_screen_opener(orb::shell::shell_app& app) {
    orb::vehicles::ui::cen_car_hooks hooks;
    // "Koniec pracy": the screen has closed every table; the run ends at once.
    hooks.end_program = [&app] { app.end_now(); };
    return orb::vehicles::ui::cen_car_opener(std::move(hooks));
}

}  // namespace orb::gui
