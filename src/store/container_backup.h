// A consistent copy of the container while other copies of the program
// work on it, and the check of a container file, for backups and restores.
//
// backup_container_file reads the container through SQLite's online backup in one
// step, that is inside one read transaction: the copy holds exactly the
// transactions committed before it began, whatever other copies commit
// meanwhile (in WAL mode they are not held up). The copy is written as a
// plain database file (journal mode DELETE, nothing beside it) and must pass
// integrity_check before the call succeeds. A failure removes the partial
// copy and says why.
#pragma once

#include <string>

#include "common/result.h"

namespace orb::store {

status backup_container_file(const std::string& container_file, const std::string& copy_file);

// integrity_check of a container file, opened read-only with the key
// functions its generated columns use; failure with SQLite's first complaint.
status check_container_file(const std::string& container_file);

}  // namespace orb::store
