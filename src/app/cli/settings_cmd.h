// What the get and set commands share: a run with every settings group in
// memory, VERSION.MEM included (which start-up itself does not read).
#pragma once

#include <memory>

#include "app/cli/run.h"

namespace orb::cli {

// open_run, then VERSION.MEM restored when present (a damaged one reported
// once, its group kept at its defaults). nullptr when open_run failed.
// reads_only as for open_run (get only reads).
std::unique_ptr<shell::context> open_settings_run(const env& e, bool reads_only = false);

}  // namespace orb::cli
