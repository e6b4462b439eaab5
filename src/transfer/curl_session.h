// One FTP login over libcurl, used by the transfer operations and the
// scanner. A session is one library handle; its first request connects and
// logs in, later requests reuse that connection (the library logs in again
// by itself if the server dropped it). Every request is passive, direct (no
// proxy), limited to ftp, bounded by the connect and stall time-outs of the
// configuration and, with tls, encrypted by explicit TLS. User and password
// go to the library as options, never inside a request address.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/ftp_config.h"

namespace orb::transfer {

struct request_outcome {
    bool ok = false;
    int code = 0;            // the library's result code (0 = success)
    long response = 0;       // the server's last reply code
    std::string error;       // the library's explanation; "" on success
    std::int64_t bytes = 0;  // bytes moved by this request

    // True when the request failed for want of a working connection (none
    // could be made, the login was refused, the server went silent or the
    // line dropped), as opposed to the server refusing this one request.
    bool connection_failed() const;
};

// Initialises the library once per process; false when it cannot be.
bool curl_library_ready();

class curl_session {
  public:
    // Trims host, user and password of blanks. ok() is false when the
    // library or its handle could not be set up.
    explicit curl_session(ftp_config cfg);
    ~curl_session();
    curl_session(const curl_session&) = delete;
    curl_session& operator=(const curl_session&) = delete;

    bool ok() const { return handle_ != nullptr; }
    const ftp_config& config() const { return cfg_; }

    // Connects and logs in, staying in the login folder.
    request_outcome login();
    // Downloads path into out (type A when ascii, else type I).
    request_outcome download(std::string_view path, std::FILE* out, bool ascii);
    // Uploads size bytes of in under path; postquote commands run in path's
    // folder after a complete upload.
    request_outcome upload(std::string_view path, std::FILE* in, std::int64_t size, bool ascii,
                           const std::vector<std::string>& postquote);
    // Changes into folder ("" = the login folder) and runs the commands
    // there; a command starting with "*" may fail without failing the rest.
    request_outcome commands_in(std::string_view folder, const std::vector<std::string>& commands);
    // The listing of folder: machine-readable (MLSD) or bare names (NLST).
    // A body over 64 MiB is refused.
    request_outcome list(std::string_view folder, bool machine, std::string& body);
    // The size the server reports for path (empty when it reports none).
    request_outcome size_of(std::string_view path, std::optional<std::int64_t>& size);
    // The folder the server put us in at login; empty when it did not say.
    std::optional<std::string> entry_path() const;

  private:
    void prepare(std::string_view path);
    request_outcome perform();

    ftp_config cfg_;
    bool host_ok_ = false;  // a host name that cannot be one fails every request
    void* handle_ = nullptr;
    char errbuf_[256] = {};
};

}  // namespace orb::transfer
