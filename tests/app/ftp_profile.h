// The profile source the CLI tests issue for the test FTP server: customer
// 123 with its address lines, no operators and no command password; the
// server's port, folder and password as given.
#pragma once

#include <string>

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
 "operators": [], "command_password": ""})";
}

}  // namespace orb::test
