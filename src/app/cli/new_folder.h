// What demo and setup share when they make a data folder: the test for a
// folder that already holds data, the undo of what a failed run made, and
// the whole road from the folder's name to the exit status.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/cli/run.h"
#include "common/notifier.h"
#include "shell/context.h"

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

// Shows text under "Nic z tego..." and answers exit_failed.
int refuse(notifier& note, const std::string& text);

struct new_folder_texts {
    // After "Folder DIR zawiera już dane programu (MARK): ", what to do instead.
    std::string held_hint;
    // Before " DIR nie powstał; ...": "Folder danych", "Folder demonstracyjny".
    std::string made;
    // With old_tables_allowed (data_folder_mark) an older folder's CEN.DBC
    // is no mark.
    bool old_tables_allowed = false;
};

// Makes the folder named name (a new or an empty one, created when missing)
// by build, which runs in a run of the command opened on the folder (e with
// the folder as data and start folder): a name that is no folder, a folder
// that holds data and a folder that cannot be created are refused
// untouched; a failed build has what it made removed again and is refused.
// The answer is the exit status.
int make_new_folder(
    const env& e, notifier& note, const std::string& name, const new_folder_texts& texts,
    const std::function<bool(shell::context& c, const std::filesystem::path& dir)>& build);

}  // namespace orb::cli
