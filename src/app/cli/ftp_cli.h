// What the ftp-* commands share: the FTP configuration from the customer
// profile of the run (server, port, user, password, TLS, time-outs; the
// transfer log in the data folder) and the transfer-type argument.
#pragma once

#include <optional>
#include <string>

#include "app/cli/cli.h"
#include "orders/supplier_ftp.h"
#include "shell/context.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_config.h"

namespace orb::cli {

inline transfer::ftp_config ftp_config_of(const shell::context& ctx) {
    return orders::supplier_ftp(ctx);
}

// "1" (text) or "2" (binary); nothing else.
inline std::optional<int> transfer_type_arg(const std::string& s) {
    if (s == "1") return 1;
    if (s == "2") return 2;
    return std::nullopt;
}

// The exit status of an operation of ftp: 0 when it worked; otherwise 1,
// after the failure has been shown (text under title, with its cause as the
// "ftp" detail) unless the operation showed a refusal of its own.
inline int ftp_outcome(shell::context& ctx, const transfer::ftp_client& ftp, bool ok,
                       const char* title, const std::string& text) {
    if (ok) return exit_ok;
    const transfer::ftp_failure& f = ftp.last_failure();
    if (!f.shown)
        ctx.note->message_detail(title, text, {"ftp", f.cause}, msg_icon::exclamation,
                                 msg_buttons::ok, 4000);
    return exit_failed;
}

}  // namespace orb::cli
