// The run context: every run-wide variable under its own name, the settings,
// the customer profile, the work-area session, the notifier and the clock.
// It is passed by reference to every operation; there are no mutable
// globals.
//
// Who sets what. Start-up (shell/startup.h, run by the desktop program's
// main window shell/ui/w_cen.h or by the command line's app/cli/run.cpp)
// fills the context once: the data folder, the settings, the profile, the
// VAT rate, the notifier, the clock and the error handler. After that each
// member below has the owners its comment names; everything else only reads
// it. The members of store_context (store/store_context.h, store_vars.h) are
// the table access helpers' own: sys_dir and glob_sys are set by start-up,
// note/clock/errors by the program's set-up (tests point them at their
// doubles), glob_open/glob_err/glob_file... by the operations that open
// tables, as store_vars.h says.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/profile.h"
#include "shell/settings_store.h"
#include "store/store_context.h"

namespace orb::shell {

struct context : store::store_context {
    // The start folder, with a trailing "/". Set by start-up (the command
    // line: app/cli/run.cpp).
    std::string cur_dir;
    // The basic VAT rate of today. Set by start-up (shell::vat_rate_on); the
    // commands that price without a start-up (import, transfer) set it the
    // same way.
    double glob_vat_a = 0;
    // The currency of the prices shown. Set by the price-list screen's list
    // switch (pricelist/list_switch.h); emptied by start-up.
    std::string glob_wal;
    // The code chosen in the substitutes viewer (orders/substitute_list.h);
    // emptied before the viewer opens (pricelist/screen_substitutes.h) and
    // read by the screen after it closed.
    std::string glob_kdp;
    // The operator may use every function. Set by start-up.
    bool has_status = false;
    // The logged-in operator: code ("" before the login), first name and
    // surname. Set by the login (shell/login.h) only.
    std::string glob_log;
    std::string glob_im;
    std::string glob_naz;
    // The error handler has ended the program. Set by the error handler
    // (shell/error_handler.h) on "end", and by an operation that got that
    // answer from it; every loop over files or records stops on it.
    bool ending = false;
    // The names of the supplier's files set aside in this run as unreadable,
    // in order. Appended to by the set-aside rule (orders/bad_files.h) only;
    // a transfer reports those of its own.
    std::vector<std::string> bad_files;

    // Set by the desktop program's main window (shell/ui/w_cen.h) only.
    // end_loop ends its event loop at once; the error handler calls it when
    // it ends the program (the command-line program leaves it unset and
    // checks ending). close_work_screen closes the open work screen the way
    // its "Koniec pracy" does, without ending the program; close_work_areas
    // (shell/work_areas.h) calls it before every table is closed.
    std::function<void()> end_loop;
    std::function<void()> close_work_screen;

    // The settings variables of every group (sys_dir, ver_, scr_, akt_u,
    // cen_, wal_, ces_), restored by start-up. Any operation may change a
    // variable; it saves the variable's whole group with save_group_of
    // (shell/settings_groups.h) when the change is to last.
    settings_store settings;
    // The customer profile, loaded once by start-up (or the command line's
    // set-up) when profile_loaded; never changed afterwards.
    customer_profile profile;
    bool profile_loaded = false;

    // Objects the context owns when the program's set-up created them; the
    // pointers of store_context point at these (or at test doubles).
    std::unique_ptr<notifier> own_note;
    std::unique_ptr<clock_source> own_clock;
    std::unique_ptr<error_sink> own_errors;
};

}  // namespace orb::shell
