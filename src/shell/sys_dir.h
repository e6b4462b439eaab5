// The data folder selection's rules (the form get_sys_dir only shows them):
// what the folder field proposes and what confirming it stores.
//
// The settings variable sys_dir names the data folder; it is kept in
// ORB_CEN.MEM in the start folder, which is read before anything else at
// start-up.
#pragma once

#include <string>

#include "common/result.h"
#include "shell/settings_store.h"

namespace orb::shell {

// The folder the field proposes: the settings variable sys_dir when it is
// set (not blank); otherwise folder without its trailing "/" followed by
// "/dane"; "" when neither is given.
std::string sys_dir_proposal(const settings_store& s, const std::string& folder);

// "Gotowe": sets the settings variable sys_dir to the field (trimmed of
// blanks) and, when save_folder is not empty, saves the sys_dir group into
// ORB_CEN.MEM in save_folder. The variable is set even when the file cannot
// be written; the failure says which file.
status confirm_sys_dir(settings_store& s, const std::string& field, const std::string& save_folder);

// Saves the sys_dir group into ORB_CEN.MEM in folder.
status save_sys_dir(const settings_store& s, const std::string& folder);

}  // namespace orb::shell
