// koniec_pracy: with any value the main window's geometry is copied into
// scr_h, scr_w, scr_t, scr_l and the scr_ group saved into SCR.MEM of the
// data folder; then "FULL" ends the event loop (sets test_end2 and calls
// end_loop). A SCR.MEM that cannot be written is reported; the program
// still ends.
#pragma once

#include <functional>
#include <string_view>

#include "shell/context.h"
#include "shell/startup.h"

namespace orb::shell {

void koniec_pracy(context& ctx, std::string_view tp_e, const window_geometry& now, bool& test_end2,
                  const std::function<void()>& end_loop);

}  // namespace orb::shell
