// The run context: every run-wide variable under its own name, the settings,
// the customer profile, the work-area session, the notifier and the clock.
// It is passed by reference to every operation; there are no mutable
// globals.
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
    std::string cur_dir;    // the start folder, with a trailing "/"
    double glob_vat_a = 0;  // basic VAT rate
    std::string glob_wal;   // currency of the prices shown
    std::string glob_kdp;
    bool has_status = false;
    std::string glob_log;  // logged-in operator code ("" before the login)
    std::string glob_im;   // operator's first name
    std::string glob_naz;  // operator's surname
    bool ending = false;   // set when the error handler ends the program
    // The names of the supplier's files set aside in this run as unreadable
    // (orders/bad_files.h), in order; a transfer reports those of its own.
    std::vector<std::string> bad_files;

    // Set by the desktop program. end_loop ends its event loop at once; the
    // error handler calls it when it ends the program (the command-line
    // program leaves it unset and checks ending). close_work_screen closes the
    // open work screen the way its "Koniec pracy" does, without ending the
    // program; close_work_areas (shell/work_areas.h) calls it before every
    // table is closed.
    std::function<void()> end_loop;
    std::function<void()> close_work_screen;

    // The settings variables of every group (sys_dir, ver_, scr_, akt_u,
    // cen_, wal_, ces_), restored at start-up; save a group with
    // save_group_of (shell/settings_groups.h).
    settings_store settings;
    // The customer profile, loaded once at start-up when profile_loaded.
    customer_profile profile;
    bool profile_loaded = false;

    // Objects the context owns when the program's set-up created them; the
    // pointers of store_context point at these (or at test doubles).
    std::unique_ptr<notifier> own_note;
    std::unique_ptr<clock_source> own_clock;
    std::unique_ptr<error_sink> own_errors;
};

}  // namespace orb::shell
