// Files from the supplier that cannot be read as what they are (an answer
// document that is not one, a table cut short, a companion that is not
// text ...) are set aside: moved to the data folder's "import/bad" under
// their own name followed by "." and the time stamp of the moment
// (YYYYMMDDhhmmss, "-2", "-3" ... added when that name is taken), never
// deleted and never read again, since no step reads "import/bad". Each file
// set aside is named in a message under "Nic z tego..." (4 s) whose detail
// ("import") is the reason, and gets a line in the transfer log ("SET
// ASIDE", the new name, the reason, its size). The other files of a step are
// read as usual. A bad file is the supplier's problem, not damage to the
// program's own tables: nothing of this goes to the error handler.
//
// Every step that takes in files from the supplier comes through here, so
// the rule is the same for all of them.
#pragma once

#include <string>
#include <vector>

#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* bad_folder = "import/bad/";

// Moves the files (full paths; missing ones are skipped) to "import/bad",
// shows one message naming them as files of kind ("stany i ceny") and logs
// each. headline, when given, is the message's first line (a step's own
// text for the failure). Answers the names the moved files had, in order;
// they are also added to ctx.bad_files.
std::vector<std::string> set_aside(shell::context& ctx, const std::vector<std::string>& paths,
                                   const std::string& kind, const std::string& reason,
                                   const std::string& headline = "");

// True when a file of this name has been set aside before (a file
// name + "." + 14 digits, with an optional "-N", lies in "import/bad").
bool set_aside_before(const shell::context& ctx, const std::string& name);

}  // namespace orb::orders
