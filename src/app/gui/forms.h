// The forms the shell's start-up and menu call, taken from the parts of the
// program that build them.
#pragma once

#include "shell/ui/w_cen.h"

namespace orb::gui {

orb::shell::shell_forms program_forms();

}  // namespace orb::gui
