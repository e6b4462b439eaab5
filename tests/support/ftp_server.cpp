#include "support/ftp_server.h"

#include <cstdlib>
#include <stdexcept>

#include "support/python_process.h"

namespace orb::test {

ftp_server::ftp_server(ftp_server_options opts) {
    std::vector<std::string> args = {std::string(ORB_SUPPORT_DIR) + "/ftp_server.py",
                                     "--home",
                                     home_.str(),
                                     "--user",
                                     user,
                                     "--password",
                                     password};
    if (opts.silent) args.push_back("--silent");
    if (opts.no_mlsd) args.push_back("--no-mlsd");
    if (opts.no_rename) args.push_back("--no-rename");
    if (!opts.stall_name.empty()) {
        args.push_back("--stall");
        args.push_back(opts.stall_name);
    }
    if (opts.throttle_down > 0) {
        args.push_back("--throttle-down");
        args.push_back(std::to_string(opts.throttle_down));
    }
    if (opts.throttle > 0) {
        args.push_back("--throttle");
        args.push_back(std::to_string(opts.throttle));
    }
    if (opts.tls) {
        args.push_back("--tls");
        args.push_back(certs_.str());
    }
    python_start started = start_python("ftp_server", args);
    pid_ = started.pid;
    // The first line is the bound port.
    port_ = std::atoi(started.first_line.c_str());
    if (port_ <= 0) {
        kill_python(pid_);
        throw std::runtime_error("ftp_server: the server did not start (is pyftpdlib installed?)");
    }
}

void ftp_server::sign_in(shell::customer_profile& p, const std::string& folder) const {
    p.glob_user_nr = 123;
    p.glob_host = host();
    p.glob_fol = folder;
    p.glob_usr = user;
    p.glob_pwd = password;
    p.ftp_connect_timeout = 3;
    p.ftp_stall_timeout = 3;
}

void ftp_server::stop() {
    kill_python(pid_);
}

ftp_server::~ftp_server() {
    stop();
}

}  // namespace orb::test
