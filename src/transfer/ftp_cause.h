// Why an FTP request failed, in plain Polish, for the detail line under the
// message that reports the failure (the message itself stays what the flow
// shows). The library's own wording goes to the transfer log; the user gets
// the cause: a refused login, a server that is not found or refuses the
// connection, a time-out, a failed encryption, a file the server does not
// have. The password never appears in a cause.
#pragma once

#include <string>

#include "transfer/curl_session.h"

namespace orb::transfer {

// The cause of a failed request to host ("name" or "name:port").
std::string failure_cause(const request_outcome& r, const std::string& host);

// The cause of a failed request when the library itself cannot be used.
inline constexpr const char* cause_library =
    "Nie można uruchomić biblioteki transferu plików (libcurl).";

}  // namespace orb::transfer
