// What the table access helpers work with: the run-wide opening variables,
// the data folder, the work-area session and where notices and errors go.
// The shell's run context derives from this.
#pragma once

#include <memory>
#include <string>

#include "common/clock.h"
#include "common/error_sink.h"
#include "common/notifier.h"
#include "store/session.h"
#include "store/store_vars.h"

namespace orb::store {

struct store_context : store_vars {
    std::string sys_dir;                // the data folder, with a trailing "/"
    std::string glob_sys = "CEN";       // the container's name
    session areas;                      // numbered work areas, aliases, the open container
    notifier* note = nullptr;           // never null once the run is set up
    error_sink* errors = nullptr;       // the global error handler
    const clock_source* clock = nullptr;
};

}  // namespace orb::store
