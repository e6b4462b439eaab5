// The openers of the work screens: "C" opens the price-list screen; the
// vehicle ("P") and service ("S") screens are not registered yet, so their
// menu items open nothing.
#include "app/gui/screens.h"

#include "app/gui/price_screen.h"
#include "shell/ui/w_cen.h"

namespace orb::gui {

void register_screens(orb::shell::shell_app& app) {
    app.screens().set_opener('C', price_screen_opener(app));
}

}  // namespace orb::gui
