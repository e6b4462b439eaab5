// Run-wide variables of table opening that the access helpers set and the
// error handler reads. The run context derives from this, so they are reached
// under their own names (ctx.glob_open, ctx.glob_err ...).
#pragma once

#include <string>

namespace orb::store {

struct store_vars {
    // "SELECT": open in the current work area after closing its table;
    // "NOSELECT": open in the lowest free work area.
    std::string glob_open = "SELECT";
    // true normally; false while a table is being opened.
    bool glob_err = true;
    // The alias being opened, named in the handler's notices.
    std::string err_info;
    // Alias errors since the last successful open_dbc.
    int glob_elp = 0;
    // Name of the table being worked on, named in notices.
    std::string glob_file;
    // Repeat flag of structure verification, set by the error handler.
    bool rep_this = false;
    // Text an operation expecting error 1231 prepares.
    std::string glob_er_ops;
};

}  // namespace orb::store
