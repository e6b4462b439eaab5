// The price-list work screen ("C") as the desktop program opens it: the
// screen's hooks wired to the rest of the program (ending the run, the order
// forms, the current order of a list type). Registered with
//   app.screens().set_opener('C', orb::gui::price_screen_opener(app));
#pragma once

#include "shell/work_screens.h"

namespace orb::shell::ui {
class shell_app;
}

namespace orb::gui {

orb::shell::screen_opener price_screen_opener(orb::shell::ui::shell_app& app);

}  // namespace orb::gui
