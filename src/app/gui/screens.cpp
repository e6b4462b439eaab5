// The openers of the work screens.
#include "app/gui/screens.h"

#include "shell/ui/w_cen.h"

namespace orb::gui {

void register_screens(orb::shell::shell_app& app) {
    (void)app;
}

}  // namespace orb::gui
