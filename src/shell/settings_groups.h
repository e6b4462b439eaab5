// The seven settings files of the system, their variables with types and
// defaults, and the start-up pattern: defaults, then restore, or create the
// file when it is missing (restore-or-create groups only).
//
//   ORB_CEN.MEM  start folder  sys_dir   restore only (names the data folder;
//                              nbp_      also keeps the rate server's address)
//   VERSION.MEM  data folder   ver_      not read at start-up (check_ver reads it)
//   SCR.MEM      data folder   scr_      restore only
//   AKT_UZUP.MEM data folder   akt_u     restore only
//   CEN_ZEW.MEM  data folder   cen_      restore or create
//   WALUTY.MEM   data folder   wal_      restore or create
//   CES.MEM      data folder   ces_      restore or create
//
// A damaged group file (not JSON, wrong types) is reported once through the
// notifier; the group keeps its defaults and the file is left as it is until
// the group is saved again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/notifier.h"
#include "common/result.h"
#include "shell/settings_store.h"

namespace orb::shell {

enum class group_start { restore_only, restore_or_create, not_at_start };

struct settings_group {
    std::string file;      // "CEN_ZEW.MEM"
    std::string prefix;    // "cen_"
    bool in_start_folder;  // only ORB_CEN.MEM
    group_start start;
    std::string also;  // a second prefix saved with the group ("" = none)
};

// One variable of a group with its type and default. width: for texts the
// most characters a value may have, for numbers the most integer digits;
// 0 = no limit.
struct setting_def {
    std::string name;
    setting_value initial;
    int width = 0;
};

// The seven groups, in start-up order: ORB_CEN, SCR, AKT_UZUP, CEN_ZEW,
// WALUTY, CES, then VERSION.
const std::vector<settings_group>& settings_groups();
// Every variable of every group.
const std::vector<setting_def>& setting_defs();
// The definition of a variable; nullptr for a name no group has.
const setting_def* find_setting_def(std::string_view name);
// The group whose prefix the name begins with; nullptr when none.
const settings_group* group_of(std::string_view name);
// The group of a file name (case-insensitive); nullptr when none.
const settings_group* find_group(std::string_view file);

// Sets every variable of the group to its default.
void set_group_defaults(settings_store& s, const settings_group& g);

// Full path of the group's file: start_dir or data_dir (either with or
// without a trailing "/") joined with the file name.
std::string group_path(const settings_group& g, const std::string& start_dir,
                       const std::string& data_dir);

// The start-up pattern for one group: defaults; if the file exists, restore
// it (a damaged file: one message through note, defaults kept, failure
// returned); else, for restore-or-create groups, save the defaults so the
// file exists from now on (a file that cannot be written: one message, the
// failure returned). Not-at-start groups only get their defaults.
status start_group(settings_store& s, const settings_group& g, const std::string& start_dir,
                   const std::string& data_dir, notifier& note);

// start_group for a start that goes on whatever the file holds: a damaged or
// unwritable file has had its one message and the group keeps its defaults,
// so nothing is left for the caller to do about the failure.
void start_group_keeping_defaults(settings_store& s, const settings_group& g,
                                  const std::string& start_dir, const std::string& data_dir,
                                  notifier& note);

// Restores the group's file when it exists, without setting defaults first.
// A damaged file: one message through note, nothing changed, failure
// returned. A missing file is success.
status restore_group(settings_store& s, const settings_group& g, const std::string& start_dir,
                     const std::string& data_dir, notifier& note);

// Saves the whole group of the variable name (the group's prefix into its
// file); failure when no group owns the name or the file cannot be written.
status save_group_of(const settings_store& s, std::string_view name, const std::string& start_dir,
                     const std::string& data_dir);

// Converts text to the variable's type and checks its width; failure says
// why ("unknown" names included).
result<setting_value> value_for(std::string_view name, std::string_view text);

}  // namespace orb::shell
