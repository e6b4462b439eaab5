// main_cen: the one entry of every work screen. It opens the shared tables
// (open_all), keeps to one work screen at a time (a second choice only moves
// the focus to the open screen's "Koniec pracy" button), runs the version
// check, asks for the operator login once per run and opens the screen of
// the letter: "C" price list, "P" vehicles, "S" service.
//
// Without a customer profile no login is offered: a message says what is
// missing and how to issue it (no_profile), and the program goes on.
// A failed login shows "Błędne logowanie..." (title "Nic z tego...", 4 s)
// unless the login form has ended the run itself (ctx.ending, its own
// message shown), and ends the program through hooks.quit. Nothing else adds a message of
// its own: open_all, the handler and check_ver have said what went wrong.
#pragma once

#include <functional>
#include <string_view>

#include "shell/context.h"
#include "shell/work_screens.h"

namespace orb::shell {

struct main_cen_hooks {
    // The operator login (true when an operator logged in).
    std::function<bool(context&)> ask_pas;
    // Ends the program without saving the window geometry.
    std::function<void()> quit;
};

// What main_cen did, for its callers' checks.
enum class main_cen_outcome {
    tables_failed,    // open_all failed: nothing opened
    focused_open,     // a screen was open: its "Koniec pracy" has the focus
    version_refused,  // check_ver refused
    login_failed,     // the program is ending
    no_profile,       // the data folder has no profile: nothing opened, no login asked
    opened,           // the screen of the letter is open
    nothing_opened,   // no screen for the letter (or it declined)
};

main_cen_outcome main_cen(context& ctx, work_screens& screens, std::string_view tpc,
                          const main_cen_hooks& hooks);

}  // namespace orb::shell
