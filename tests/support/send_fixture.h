// An order folder whose customer profile points at a real FTP server on
// 127.0.0.1: customer 123, base folder "kat/" (created on the server), short
// time-outs so that a stopped server costs a moment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ftp_server.h"
#include "support/order_folder.h"

namespace orb::test {

struct send_folder : order_folder {
    ftp_server server;

    send_folder() {
        std::filesystem::create_directories(server.home().path() / "kat" / "000123");
        server.sign_in(ctx.profile, "kat/");
        ctx.profile_loaded = true;
    }

    std::filesystem::path remote(const std::string& name) const {
        return server.home().path() / "kat" / name;
    }
    // Plain files in a local or remote folder, sorted ("" for a missing folder).
    static std::vector<std::string> files_in(const std::filesystem::path& dir) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file()) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::filesystem::path staging() const { return dir.path() / "temp"; }
};

}  // namespace orb::test
