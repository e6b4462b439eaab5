#include "transfer/ftp_path.h"

#include <charconv>

namespace orb::transfer {

std::string trim_blanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

host_port split_host(std::string_view host, int port) {
    host_port out{std::string(host), port};
    size_t colon = host.rfind(':');
    if (colon == std::string_view::npos) return out;
    // A bare IPv6 address has several colons and no brackets: no port in it.
    if (host.front() != '[' && host.find(':') != colon) return out;
    if (host.front() == '[' && (colon == 0 || host[colon - 1] != ']')) return out;
    std::string_view digits = host.substr(colon + 1);
    int p = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), p);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || p < 1 ||
        p > 65535)
        return out;
    out.host = std::string(host.substr(0, colon));
    out.port = p;
    return out;
}

bool host_name_ok(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                             (c >= 'A' && c <= 'F') || c == ':' || c == '.';
            if (!hex) return false;
        }
        return true;
    }
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool remote_path_ok(std::string_view path) {
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

std::string ftp_url(const ftp_config& cfg, std::string_view path) {
    const host_port hp = split_host(trim_blanks(cfg.host), cfg.port);
    std::string url = "ftp://" + hp.host;
    if (hp.port > 0) url += ":" + std::to_string(hp.port);
    url += "/";
    // An absolute path keeps its root as an encoded first "/", which the
    // request then sends as a change to the root folder.
    if (!path.empty() && path.front() == '/') {
        url += "%2F";
        path.remove_prefix(1);
    }
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          c == '/';
        if (keep) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

remote_parts split_remote(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

}  // namespace orb::transfer
