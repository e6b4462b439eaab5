// The set-up every CLI command that works on a data folder shares: resolves
// the data folder (--data, else the one ORB_CEN.MEM in the current folder
// names), installs the console notifier (questions answered by --yes), the
// machine clock and the global error handler, restores the settings and,
// when asked, loads the customer profile. A read-only data folder is named
// once ("Folder danych jest tylko do odczytu..."): as the refusal of a
// command that writes, and not at all for one that only reads.
#pragma once

#include <memory>
#include <string>

#include "app/cli/cli.h"
#include "shell/context.h"

namespace orb::cli {

struct run_options {
    bool need_profile = false;  // fail (with the profile's message) when there is none
    // The command only reads the data folder: it writes nothing into it
    // (settings files are restored, never created) and runs on a read-only
    // one. Every other command is refused there with the one message that
    // says so.
    bool reads_only = false;
};

// nullptr after printing why to standard error (the command then exits 1).
std::unique_ptr<shell::context> open_run(const env& e, run_options opts = {});

}  // namespace orb::cli
