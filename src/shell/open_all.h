// open_all: opens, shared and each under its alias, every container table
// the work screens use, in a fixed order, and makes sure TAB_KUR has a rate
// for the four currencies every price needs (PLN, ZLP at 1, EUR at 4, USD at
// 3). A table whose alias is in use is left as it is. On the first table
// that does not open it answers false with glob_file naming it (what the
// error handler has shown); a missing container answers false silently.
// On success glob_file is "cennik".
#pragma once

#include <string>
#include <vector>

#include "shell/context.h"

namespace orb::shell {

struct open_all_entry {
    const char* table;
    const char* alias;
    const char* glob_file;
};

// The tables open_all opens, in order.
const std::vector<open_all_entry>& open_all_tables();

bool open_all(context& ctx);

}  // namespace orb::shell
