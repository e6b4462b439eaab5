#include "app/cli/profile_source.h"

#include <filesystem>

#include "common/atomic_file.h"
#include "common/folder_paths.h"

namespace orb::cli {

result<shell::customer_profile> read_profile_source(const std::string& source,
                                                    const std::string& start_dir) {
    auto bytes = read_file(source);
    if (!bytes) return bytes.error();
    auto p = shell::profile_from_source(*bytes);
    if (!p) return p;
    std::error_code ec;
    const std::string start =
        start_dir.empty() ? std::filesystem::current_path(ec).string() : start_dir;
    p->ftp_ca_file = path_from_folder(start, p->ftp_ca_file);
    return p;
}

}  // namespace orb::cli
