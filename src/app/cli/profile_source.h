// The supplier's profile source file as `profile issue` and `setup` read it:
// the file read and checked (shell::profile_from_source), and a relative
// ftp.ca_file taken from the folder the command was started in.
#pragma once

#include <string>

#include "common/result.h"
#include "shell/profile.h"

namespace orb::cli {

result<shell::customer_profile> read_profile_source(const std::string& source,
                                                    const std::string& start_dir);

}  // namespace orb::cli
