// The table access helpers every caller uses: open a container table or a
// free dBase-format file under an alias, and start a new blank record.
// glob_open decides where a table is opened ("SELECT": the current work area,
// after closing what is there; "NOSELECT": the lowest free work area);
// glob_err is false while a table is being opened; err_info names the alias
// being opened; glob_elp is set to 0 by every successful open_dbc.
#pragma once

#include <string>

#include "store/store_context.h"

namespace orb::store {

// Opens table of container ("CEN") in ctx.sys_dir; access "S" shared,
// anything else exclusive. true when the table is open under alias and its
// work area is current. A missing table shows "Brak pliku: " + table
// (title "Błąd wywołania...", 100 ms) and returns false at once; other
// failures go to the error handler and are tried three times.
bool open_dbc(store_context& ctx, const std::string& container, const std::string& table,
              const std::string& access, const std::string& alias);

// Opens a free dBase-format table file (path without extension, ".DBF" or
// ".dbf" added; a relative path is below the data folder) under alias; one
// attempt; no message of its own: a missing, unreadable or damaged file goes
// to the error handler. The table is a copy of the file in the temporary
// database, named after the alias: writes to it are not written back to the
// file.
bool open_dbf(store_context& ctx, const std::string& file, const std::string& access,
              const std::string& alias);

// The open container of the session, opened shared when it is not open yet
// (container "CEN" is the file CEN.db in ctx.sys_dir). nullptr when the file
// is missing (no report) or the engine cannot open it (reported by the
// engine to ctx.errors).
database* use_container(store_context& ctx, const std::string& container);

// Appends one blank record to the table of the current work area and makes
// it the current record.
void app_bl(store_context& ctx);

}  // namespace orb::store
