// The profile source the CLI tests issue for the test FTP server: customer
// 123 with its address lines, one operator and no command password; the
// server's port, folder and password as given. profiled_folders: a start
// folder and a data folder with that profile issued (and, when asked, the
// container made by verify), to run commands in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_process.h"
#include "support/ftp_server.h"

namespace orb::test {

inline std::string ftp_profile_source(int port, const std::string& folder,
                                      const std::string& password = ftp_server::password) {
    return R"({"customer_number": 123,
 "supplier_lines": ["Dostawca", "ul. Długa 5", "00-001 Warszawa"],
 "customer_lines": ["Auto-Serwis", "Nowak", "ul. Krótka 1", "30-002 Kraków"],
 "ftp": {"host": "127.0.0.1", "port": )" +
           std::to_string(port) + R"(, "folder": ")" + folder + R"(", "user": ")" +
           ftp_server::user + R"(", "password": ")" + password +
           R"(", "tls": false, "connect_timeout": 3, "stall_timeout": 3},
 "operators": [{"code": "AB", "password": "XYZ123"}], "command_password": ""})";
}

struct profiled_folders {
    temp_dir start, data;
    profiled_folders(int port, const std::string& folder, bool verify,
                     const std::string& password = ftp_server::password) {
        const auto path = start.write("source.json", ftp_profile_source(port, folder, password));
        const cli_result r = cli({"profile", "issue", path.string()});
        if (r.exit_code != 0) ADD_FAILURE() << "profile issue failed: " << r.err;
        if (!verify) return;
        const cli_result v = cli({"verify"});
        if (v.exit_code != 0) ADD_FAILURE() << "verify failed: " << v.err;
    }
    // The command line run in the start folder on the data folder.
    cli_result cli(std::vector<std::string> args, cli_start how = cli_start::shell) const {
        args.insert(args.begin(), {"--data", data.str()});
        return run_cli_in(start.str(), args, how);
    }
};

}  // namespace orb::test
