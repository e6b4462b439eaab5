// The service work screen ("S") as the desktop program opens it, its hooks
// wired to the rest of the program (ending the run). Registered with
//   app.screens().set_opener('S', orb::gui::service_screen_opener(app));
#pragma once

#include "shell/work_screens.h"

namespace orb::shell::ui {
class shell_app;
}

namespace orb::gui {

orb::shell::screen_opener service_screen_opener(orb::shell::ui::shell_app& app);

}  // namespace orb::gui
