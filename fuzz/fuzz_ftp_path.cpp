// Fuzzes the FTP client's handling of remote paths and server addresses over
// arbitrary text: the first byte splits the input into a host and a path.
// The request address must name only the host it was given (no user, port
// or path smuggled in through it), hold no character that would end or
// change the request (control characters, blanks, "?", "#", "@" ...), and
// give back the path when its escapes are decoded; a split host keeps its
// text; a remote path splits into a folder and a name that join back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transfer/ftp_path.h"

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb::transfer;
    if (size < 1) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t cut = std::min<size_t>(data[0], all.size());
    const std::string_view host = all.substr(0, cut), path = all.substr(cut);

    const std::string trimmed = trim_blanks(host);
    if (trim_blanks(trimmed) != trimmed) std::abort();
    if (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.back() == '\t')) std::abort();

    const host_port hp = split_host(trimmed, 21);
    if (hp.port < 1 || hp.port > 65535) std::abort();
    if (trimmed.compare(0, hp.host.size(), hp.host) != 0) std::abort();
    if (hp.host.size() != trimmed.size() && trimmed[hp.host.size()] != ':') std::abort();

    bool control = false;
    for (unsigned char c : path) control = control || c < 0x20 || c == 0x7f;
    if (remote_path_ok(path) == control) std::abort();

    const remote_parts parts = split_remote(path);
    if (parts.folder + parts.name != path) std::abort();
    if (parts.name.find('/') != std::string::npos) std::abort();
    if (!parts.folder.empty() && parts.folder.back() != '/') std::abort();

    if (!host_name_ok(hp.host)) return 0;
    orb::transfer::ftp_config cfg;
    cfg.host = std::string(host);
    cfg.port = 21;
    const std::string url = ftp_url(cfg, path);
    const std::string authority = "ftp://" + hp.host + ":" + std::to_string(hp.port) + "/";
    if (url.compare(0, authority.size(), authority) != 0) std::abort();
    std::string decoded;
    for (size_t i = authority.size(); i < url.size(); ++i) {
        const char c = url[i];
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          c == '/' || c == '%';
        if (!safe) std::abort();
        if (c != '%') {
            decoded += c;
            continue;
        }
        const int hi = i + 1 < url.size() ? hex_value(url[i + 1]) : -1;
        const int lo = i + 2 < url.size() ? hex_value(url[i + 2]) : -1;
        if (hi < 0 || lo < 0) std::abort();
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (decoded != path) std::abort();
    return 0;
}
