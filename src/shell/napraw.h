// The table repair the error handler runs for a damaged table (error 2091).
// It asks first (Yes/No); on Yes it takes the damaged file's name from the
// error's message (between its first and second apostrophe; an index or memo
// file ".CDX"/".FPT" stands for its table ".DBF"), closes every table and
// container and rewrites the table through a backup table kept in the
// container (store/repair.h). The handler ends the program afterwards,
// whatever the repair's outcome.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace orb::shell {

struct napraw_result {
    enum kind {
        refused,   // the question was not answered Yes
        no_table,  // the named table is not in the container
        repaired,  // the table holds its readable records again
        failed     // the repair stopped; the message said what is where
    };
    kind what = refused;
    std::string file;    // the table file named ("ZAM_PART.DBF")
    std::string backup;  // the backup table ("ZAM_PART_1235")
    int64_t saved = 0;   // records copied into the backup
    int64_t unreadable = 0;
};

// Runs the repair for the message text of a damaged-table error. glob_open is
// "SELECT" during the repair and restored afterwards.
napraw_result napraw(context& ctx, const std::string& message);

// The file name between the first and second apostrophe of the message, a
// trailing "CDX" or "FPT" (any case) replaced by "DBF"; "" when the message
// has fewer than two apostrophes.
std::string napraw_file(const std::string& message);

// The backup's name: the file name without folder and extension, upper-cased,
// "_", and the last four digits of strzero(seconds since midnight, 10).
std::string napraw_backup_name(const std::string& file, double seconds_since_midnight);

}  // namespace orb::shell
