// The one place where SQLite result codes become the error handler's numbers
// (orb::err::*, common/error_numbers.h), and where the engine's reports are
// built. errno values go through orb::error_number_for_errno
// (common/os_error.h), the mapping every layer shares.
// Every report carries the number, a Polish message, the failing operation,
// the procedure and a line. A damaged table's message names its file between
// apostrophes ("Plik 'ZAM_PART.DBF' jest uszkodzony"), because the repair
// reads the file name between the first two apostrophes.
#pragma once

#include <string>
#include <string_view>

#include "common/error_sink.h"
#include "common/os_error.h"

namespace orb::store {

// Which file a condition concerns: the table's data, its index tags, or the
// container as a whole. Used to name the file in the message.
enum class file_part { data, index, container };

// The handler's number for an SQLite (extended) result code; 0 for codes that
// are not errors (SQLITE_OK, SQLITE_ROW, SQLITE_DONE).
int error_number_for_sqlite(int extended_code);
// The same, telling apart by SQLite's message the generic errors that name a
// missing table ("no such table" -> file does not exist) or column ("no such
// column" -> variable not found).
int error_number_for_sqlite(int extended_code, std::string_view message);

// The handler's number for a PostgreSQL condition (its five-character
// SQLSTATE; "" for a broken connection, which has none).
int error_number_for_sqlstate(std::string_view sqlstate);

// The file name a message shows: "ZAM_PART.DBF", "ZAM_PART.CDX", or the
// container's own file name.
std::string file_label(std::string_view table, file_part part, std::string_view container_file);

// The message text for a handler number about a file; detail (the engine's
// own text) is appended after " - " when not empty.
std::string error_message(int number, std::string_view file, std::string_view detail = {});

// Sends a report to the sink and tells whether the operation should run again.
bool report_error(error_sink& sink, int number, std::string message, std::string operation,
                  std::string procedure, int line);

}  // namespace orb::store
