// The forms the shell's start-up and menu call, taken from the parts of the
// program that build them.
#pragma once

#include "shell/ui/w_cen.h"

namespace orb::gui {

// monitor_second_ms: the technical-break monitor's second (1000; shorter
// only for the process tests' faster clock).
orb::shell::ui::shell_forms program_forms(int monitor_second_ms = 1000);

}  // namespace orb::gui
