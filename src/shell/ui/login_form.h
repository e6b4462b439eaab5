// The operator login: ask_pas shows the modal login form ask_has and checks
// the typed code and password against the five accounts of the profile
// (ctx.profile.tbh, passwords as salted hashes).
//
// ask_pas clears glob_log, glob_im and glob_naz, shows the form and waits
// until it closes (leaving the password field, Escape or the window's close
// button). It then takes the first account, in account order, whose trimmed
// code equals the trimmed login field and whose password matches the
// password field, and sets glob_log, glob_im and glob_naz from it.
// Returns true when an operator is logged in. There is one attempt: when no
// account matches, glob_log stays empty and the result is false; the caller
// (main_cen) then shows "Błędne logowanie..." and ends the program, so
// ask_pas itself shows no message. has_status is not changed. The password
// is never shown, kept or logged.
#pragma once

#include "shell/context.h"

class QWidget;

namespace orb::shell::ui {

bool ask_pas(orb::shell::context& ctx, QWidget* parent);

}  // namespace orb::shell::ui
