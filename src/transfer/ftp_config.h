// How to reach one FTP server: what the customer profile says about it, plus
// the time-outs and the data folder of the transfer log. Filled by the caller
// (the CLI and the flows fill it from the customer profile).
//
// The password is held here only to log in with; nothing in the transfer
// code puts it into a message, a log line or a listing.
#pragma once

#include <string>

namespace orb::transfer {

struct ftp_config {
    std::string host;    // "name" or "name:port"; a port given here wins over `port`
    int port = 0;        // 0 = the FTP default port (21)
    std::string folder;  // the customer's base folder on the server, "" or ending in "/"
    std::string user;
    std::string password;
    bool tls = false;     // explicit TLS (AUTH TLS) for control and data; plain FTP otherwise
    std::string ca_file;  // certificate authorities to trust for TLS; "" = the system's
    int connect_timeout_s = 15;  // connecting and logging in
    int stall_timeout_s = 30;    // a server reply or any data must come within this
    std::string data_dir;        // folder of the transfer log "ftp.log"; "" = no log
};

// The log file's name inside data_dir.
inline constexpr const char* transfer_log_file = "ftp.log";

}  // namespace orb::transfer
