// The program information form info_prg: a window without title bar, centred,
// modal, that closes by itself after 10 seconds. It shows the title
// "OBSŁUGA CENNIKÓW DOSTAWCÓW", the program's name, version and date, the
// data folder in lower case, the customer's caption lines and the maker's
// contact block.
//
// "Wystarczy, wróć do programu" closes it. "zmień" opens get_sys_dir with no
// folder (editable); then, whether a folder was confirmed or not, it saves
// the sys_dir group into ORB_CEN.MEM in the start folder and closes the
// window, and info_prg answers true: the caller ends the program (a planned
// end), and the new data folder takes effect at the next start.
#pragma once

#include "shell/context.h"

class QWidget;

namespace orb::shell::ui {

bool info_prg(orb::shell::context& ctx, QWidget* parent);

}  // namespace orb::shell::ui
