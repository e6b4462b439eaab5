// Closing every table and container of the run while windows may be open.
// Whatever closes all work areas (structure verification, the command line,
// the table repair) goes through close_work_areas: the open work screen is
// closed first, the way its "Koniec pracy" closes it but without ending the
// program, so no window keeps a table that is closed under it. The next menu
// choice opens the screen again, and with it its tables.
#pragma once

#include "shell/context.h"

namespace orb::shell {

void close_work_areas(context& ctx);

}  // namespace orb::shell
