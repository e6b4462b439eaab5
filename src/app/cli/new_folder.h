// What demo and setup share when they make a data folder: the test for a
// folder that already holds data, and the undo of what a failed run made.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace orb::cli {

// The name of the first entry of dir that marks a data folder (ORB_CEN.MEM,
// CEN.db, an older CEN.DBC, profile.json; any case), "" when none. With
// old_tables_allowed the CEN.DBC of an older folder, whose tables
// verification takes in, is no mark.
std::string data_folder_mark(const std::filesystem::path& dir, bool old_tables_allowed = false);

// The names directly in dir.
std::set<std::string> entries_of(const std::filesystem::path& dir);

// Removes what a command created: the folder itself when it made it, else
// the entries that were not there before.
void undo_new_folder(const std::filesystem::path& dir, bool existed,
                     const std::set<std::string>& before);

}  // namespace orb::cli
