// What the ftp-* commands share: the FTP configuration from the customer
// profile of the run (server, port, user, password, TLS, time-outs; the
// transfer log in the data folder) and the transfer-type argument.
#pragma once

#include <optional>
#include <string>

#include "orders/supplier_ftp.h"
#include "shell/context.h"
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

}  // namespace orb::cli
