// The set-up every CLI command that works on a data folder shares: resolves
// the data folder (--data, else the one ORB_CEN.MEM in the current folder
// names), installs the console notifier (questions answered by --yes), the
// machine clock and the global error handler, restores the settings and,
// when asked, loads the customer profile.
#pragma once

#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "shell/context.h"

namespace orb::cli {

struct run_options {
    bool need_profile = false;  // fail (with the profile's message) when there is none
};

// nullptr after printing why to standard error (the command then exits 1).
std::unique_ptr<shell::context> open_run(const env& e, run_options opts = {});

}  // namespace orb::cli
