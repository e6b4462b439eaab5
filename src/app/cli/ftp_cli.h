// What the ftp-* commands share: the FTP configuration from the customer
// profile of the run (server, port, user, password, TLS, time-outs; the
// transfer log in the data folder) and the transfer-type argument.
#pragma once

#include <optional>
#include <string>

#include "shell/context.h"
#include "transfer/ftp_config.h"

namespace orb::cli {

inline transfer::ftp_config ftp_config_of(const shell::context& ctx) {
    const shell::customer_profile& p = ctx.profile;
    transfer::ftp_config c;
    c.host = p.glob_host;
    c.port = p.ftp_port;
    c.folder = p.glob_fol;
    c.user = p.glob_usr;
    c.password = p.glob_pwd;
    c.tls = p.ftp_tls;
    c.connect_timeout_s = p.ftp_connect_timeout;
    c.stall_timeout_s = p.ftp_stall_timeout;
    c.data_dir = ctx.sys_dir;
    return c;
}

// "1" (text) or "2" (binary); nothing else.
inline std::optional<int> transfer_type_arg(const std::string& s) {
    if (s == "1") return 1;
    if (s == "2") return 2;
    return std::nullopt;
}

}  // namespace orb::cli
