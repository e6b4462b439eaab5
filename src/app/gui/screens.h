// The work screens of the desktop program, registered with the shell under
// their letters: "C" the price-list screen, "P" the vehicle screen, "S" the
// service screen.
#pragma once

namespace orb::shell::ui {
class shell_app;
}

namespace orb::gui {

void register_screens(orb::shell::ui::shell_app& app);

}  // namespace orb::gui
