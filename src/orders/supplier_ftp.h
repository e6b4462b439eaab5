// How the transfer steps reach the supplier's FTP server: the connection
// settings taken from the customer profile of the run (server, port, user,
// password, TLS and its CA file, time-outs; the transfer log in the data folder), the shared
// folder glob_fol and the customer's own folder in it (glob_fol + the
// customer number as six digits + "/").
#pragma once

#include <cstdio>
#include <string>

#include "shell/context.h"
#include "transfer/ftp_config.h"

namespace orb::orders {

inline transfer::ftp_config supplier_ftp(const shell::context& ctx) {
    const shell::customer_profile& p = ctx.profile;
    transfer::ftp_config c;
    c.host = p.glob_host;
    c.port = p.ftp_port;
    c.folder = p.glob_fol;
    c.user = p.glob_usr;
    c.password = p.glob_pwd;
    c.tls = p.ftp_tls;
    c.ca_file = p.ftp_ca_file;
    c.connect_timeout_s = p.ftp_connect_timeout;
    c.stall_timeout_s = p.ftp_stall_timeout;
    c.data_dir = ctx.sys_dir;
    return c;
}

// The customer number as six digits with leading zeros.
inline std::string customer_number6(const shell::context& ctx) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", ctx.profile.glob_user_nr % 1000000);
    return buf;
}

// The customer's own folder on the server.
inline std::string customer_folder(const shell::context& ctx) {
    return ctx.profile.glob_fol + customer_number6(ctx) + "/";
}

// Shows that the listing of a server folder failed, with its cause: a
// listing that failed is never taken for an empty folder.
inline void show_listing_failure(const shell::context& ctx, const std::string& cause) {
    if (ctx.note)
        ctx.note->message_detail("Nic z tego...", "Nie można odczytać listy plików na serwerze...",
                                 {"ftp", cause}, msg_icon::exclamation, msg_buttons::ok, 4000);
}

}  // namespace orb::orders
