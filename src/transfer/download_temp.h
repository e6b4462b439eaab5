// The temporary files downloads are written to. A download goes to a fresh
// file ".orb-part-XXXXXX" in the folder of its local file and is renamed
// into place when complete. The name has nothing of the file it will become,
// so no name mask of the transfers ("??????????????_info.*" ...) matches it
// and no step that deletes the files of a kind can remove another copy's
// download in progress. The file is locked (flock) for as long as its
// download runs: a killed run's file is unlocked, and only such files are
// removed by remove_stale_downloads.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace orb::transfer {

inline constexpr std::string_view download_temp_prefix = ".orb-part-";

// An open, locked temporary file; the lock goes with the descriptor.
struct download_temp {
    int fd = -1;
    std::string path;
};

// Creates and locks a new temporary file in folder ("" = the current one).
result<download_temp> make_download_temp(const std::string& folder);

// True for a name that make_download_temp makes.
bool is_download_temp_name(std::string_view name);

// Removes the temporary download files in folder that no running download
// holds (left by a run that was killed); answers how many went.
int remove_stale_downloads(const std::string& folder);

}  // namespace orb::transfer
