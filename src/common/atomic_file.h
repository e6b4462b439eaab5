// Files are written safely: the content goes to a temporary name beside the
// target, is flushed to disk and renamed into place, so a reader sees either
// the old file or the complete new one, never half of it.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace orb {

// Writes bytes to path through a temporary file, fsync and rename. mode is
// the permission of a newly created file (0600 for secrets). On failure the
// old file (if any) is left as it was and no temporary file remains.
status write_file_atomic(const std::string& path, std::string_view bytes, unsigned mode = 0644);

// Reads a whole file; failure names the file and the system's reason.
result<std::string> read_file(const std::string& path);

// Builds the temporary name used beside path (same folder, so the rename
// stays on one file system).
std::string temp_name_for(const std::string& path);

}  // namespace orb
