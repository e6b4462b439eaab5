// A real FTP server for one test: /usr/bin/python3 with pyftpdlib (through
// ftp_server.py) on 127.0.0.1 and a free port, with one user, a password and
// a home folder of its own. Started by the constructor (which throws when the
// server does not come up), killed and waited for by the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "shell/profile.h"
#include "support/temp_dir.h"

namespace orb::test {

struct ftp_server_options {
    bool silent = false;     // accepts connections, never answers
    bool no_mlsd = false;    // only bare-name listings
    bool no_rename = false;  // refuses RNFR/RNTO
    std::string stall_name;  // a RETR or SIZE of this name never gets an answer
    bool tls = false;        // explicit TLS; ca_file() is the certificate to trust
    int throttle = 0;        // uploads arrive at most this many bytes a second (0 = no limit)
    int throttle_down = 0;   // downloads leave at most this many bytes a second (0 = no limit)
};

class ftp_server {
  public:
    explicit ftp_server(ftp_server_options opts = {});
    ~ftp_server();
    ftp_server(const ftp_server&) = delete;
    ftp_server& operator=(const ftp_server&) = delete;

    int port() const { return port_; }
    // Kills the server at once (as a crash or a dropped line would); the
    // home folder stays for inspection.
    void stop();
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    static constexpr const char* user = "klient";
    static constexpr const char* password = "Tajne!haslo";
    // The user's home folder (the server's "/").
    const temp_dir& home() const { return home_; }
    std::string ca_file() const { return (certs_.path() / "cert.pem").string(); }
    // Points the profile of customer 123 at this server: its address, the
    // customers' folder (as "kat/"), the user and password, 3 s to connect
    // and 3 s for a stalled transfer.
    void sign_in(shell::customer_profile& p, const std::string& folder) const;

  private:
    temp_dir home_;
    temp_dir certs_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace orb::test
