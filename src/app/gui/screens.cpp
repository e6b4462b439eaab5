// The openers of the work screens: "C" opens the price-list screen, "P" the
// vehicle screen, "S" the service screen.
#include "app/gui/screens.h"

#include "app/gui/price_screen.h"
#include "app/gui/service_screen.h"
#include "app/gui/vehicle_screen.h"
#include "shell/ui/w_cen.h"

namespace orb::gui {

void register_screens(orb::shell::ui::shell_app& app) {
    app.screens().set_opener('C', price_screen_opener(app));
    app.screens().set_opener('P', vehicle_screen_opener(app));
    app.screens().set_opener('S', service_screen_opener(app));
}

}  // namespace orb::gui
