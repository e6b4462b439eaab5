// One HTTP(S) client over libcurl for fetching small documents from one web
// server, used for the central bank's rate tables. A session is one library
// handle: its first request connects, later requests reuse the connection
// while the server keeps it open, so a catch-up of a few hundred documents
// costs one connection (plus one for every reply after which the server
// closed it).
//
// The base address is a scheme ("http" or "https") and a host with an
// optional port, nothing else: a base with a user, a path other than "/", a
// query or a fragment is refused before anything is sent, so a setting can
// never move requests elsewhere than to paths this program builds. Every
// request is direct (no proxy), follows at most three redirects to http or
// https, and is watched: the whole request (connecting included) must end
// within watch_ms or it is given up as timed out. A body over 4 MiB is
// refused as damaged.
#pragma once

#include <string>
#include <string_view>

namespace orb::transfer {

enum class http_result {
    loaded,       // HTTP 200: body holds the document
    not_found,    // the server answered, but with another status (404 ...)
    timed_out,    // the watch ran out (no connection or no answer in time)
    unreachable,  // no answer at all: name not resolved, refused, TLS failed, line dropped
    too_big,      // the body passed the limit
    bad_base      // the base address is not a bare http(s) scheme and host
};

struct http_outcome {
    http_result result = http_result::unreachable;
    long status = 0;    // the server's HTTP status (0 when none came)
    std::string url;    // the address requested
    std::string body;   // the document when loaded
    std::string error;  // the library's or our explanation; "" when loaded or not found
};

// "https://host[:port]" when base is acceptable (scheme lower-cased, any
// trailing "/" dropped), "" otherwise; why says what is wrong.
std::string http_base(std::string_view base, std::string* why = nullptr);

class http_session {
  public:
    // ca_file: certificate authorities to trust for https ("" = the system's).
    explicit http_session(std::string base, std::string ca_file = {});
    ~http_session();
    http_session(const http_session&) = delete;
    http_session& operator=(const http_session&) = delete;

    // False when the library cannot be used (every get is then unreachable).
    bool ok() const { return handle_ != nullptr; }
    // The checked base address ("" when it was refused).
    const std::string& base() const { return base_; }

    // Fetches base + path (path starts with "/" and is sent as given).
    http_outcome get(std::string_view path, int watch_ms);

    // How many connections the session has opened so far.
    long connections() const { return connections_; }

  private:
    std::string why_;  // before base_: the check of the base fills it
    std::string base_;
    std::string ca_file_;
    void* handle_ = nullptr;
    long connections_ = 0;
    char errbuf_[256] = {};
};

}  // namespace orb::transfer
