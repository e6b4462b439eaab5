// Shared by the FTP tests: a client configuration pointing at a test server,
// with short time-outs so that a dead server costs seconds, not minutes.
#pragma once

#include <filesystem>
#include <string>

#include "support/ftp_server.h"
#include "transfer/ftp_config.h"

namespace orb::test {

inline transfer::ftp_config config_for(const ftp_server& s, const std::string& data_dir = "") {
    transfer::ftp_config c;
    c.host = s.host();
    c.user = ftp_server::user;
    c.password = ftp_server::password;
    c.connect_timeout_s = 3;
    c.stall_timeout_s = 3;
    c.data_dir = data_dir;
    return c;
}

// The names in a folder, sorted; used to see that no temporary file is left.
inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace orb::test
