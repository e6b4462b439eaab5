// Remote names and server addresses as the FTP client uses them: trimming,
// the host's optional port, the request address of a remote path, and the
// checks that keep outside text from changing what a command does.
#pragma once

#include <string>
#include <string_view>

#include "transfer/ftp_config.h"

namespace orb::transfer {

// The text without leading and trailing blanks (spaces and tabs).
std::string trim_blanks(std::string_view s);

struct host_port {
    std::string host;
    int port = 0;  // 0 = the FTP default port
};

// Splits "name:port" (or "[v6]:port"); without a port in the text the given
// port is used. A port that is not a number 1..65535 leaves the text whole.
host_port split_host(std::string_view host, int port);

// True when a host name (without its port) can only name a host: letters,
// digits, "-", "." and "_", or a bracketed IPv6 address. Anything else
// ("@", "/", "?", blanks ...) would change what the request address means.
bool host_name_ok(std::string_view host);

// True when path may be sent to the server: no control characters (CR and
// LF would end the command early and start another one).
bool remote_path_ok(std::string_view path);

// The request address ftp://host[:port]/path with every path character but
// "/" and the unreserved ones percent-encoded. The path is relative to the
// login folder; one that starts with "/" stays absolute. User and password
// are never part of the address.
std::string ftp_url(const ftp_config& cfg, std::string_view path);

// Splits a remote path into its folder ("" or ending in "/") and its last
// name ("" when the path ends in "/").
struct remote_parts {
    std::string folder;
    std::string name;
};
remote_parts split_remote(std::string_view path);

}  // namespace orb::transfer
