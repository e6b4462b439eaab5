// The version check run before every work screen: restores VERSION.MEM of the
// data folder (ver_nr, ver_dat "" when it is missing); when the first six
// characters of ver_nr differ from the program's version it shows the
// new-version message (10 seconds) and answers false; otherwise it brings
// ver_nr/ver_dat up to the program's values (saving the ver_ group when
// they differed) and answers true.
#pragma once

#include "shell/app_version.h"
#include "shell/context.h"

namespace orb::shell {

bool check_ver(context& ctx);

}  // namespace orb::shell
