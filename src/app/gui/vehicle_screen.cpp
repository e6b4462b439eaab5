// The vehicle screen's opener with its hooks: "Pobierz / Wyślij dane" runs
// the vehicle catalogue update, "Kalkulacja ceny pojazdu" opens the price
// configurator.
#include "app/gui/vehicle_screen.h"

#include "shell/ui/w_cen.h"
#include "vehicles/catalogue_update.h"
#include "vehicles/ui/cen_car.h"
#include "vehicles/ui/get_cen.h"

namespace orb::gui {

orb::shell::screen_opener vehicle_screen_opener(orb::shell::ui::shell_app& app) {
    orb::vehicles::ui::cen_car_hooks hooks;
    // "Koniec pracy": the screen has closed every table; the run ends at once.
    hooks.end_program = [&app] { app.end_now(); };
    // The update holds the screen until it ends; the screen then shows its
    // list again.
    hooks.update = [](orb::shell::context& ctx, QWidget*) { orb::vehicles::update_catalogue(ctx); };
    hooks.get_cen = [](orb::shell::context& ctx, QWidget* parent) {
        orb::vehicles::ui::get_cen(ctx, parent);
    };
    return orb::vehicles::ui::cen_car_opener(std::move(hooks));
}

}  // namespace orb::gui
