#include "transfer/ftp_listing.h"

namespace orb::transfer {
namespace {

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Calls f for every line of body without its line end.
template <class F>
void for_each_line(std::string_view body, F f) {
    size_t pos = 0;
    while (pos < body.size()) {
        size_t end = body.find('\n', pos);
        if (end == std::string_view::npos) end = body.size();
        std::string_view line = body.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        pos = end + 1;
    }
}

}  // namespace

std::optional<std::int64_t> parse_size(std::string_view digits) {
    // 18 digits always fit a signed 64-bit number (max about 9.2e18).
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<std::int64_t> parse_size_reply(std::string_view line) {
    if (line.size() < 5 || line.substr(0, 4) != "213 ") return std::nullopt;
    std::string_view rest = line.substr(4);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' '))
        rest.remove_suffix(1);
    return parse_size(rest);
}

std::vector<listing_entry> parse_mlsd(std::string_view body) {
    std::vector<listing_entry> out;
    for_each_line(body, [&](std::string_view line) {
        const size_t blank = line.find(' ');
        if (blank == std::string_view::npos) return;
        std::string_view facts = line.substr(0, blank);
        listing_entry e;
        e.name = std::string(line.substr(blank + 1));
        std::string type;
        while (!facts.empty()) {
            size_t semi = facts.find(';');
            std::string_view fact = facts.substr(0, semi);
            facts = semi == std::string_view::npos ? std::string_view{} : facts.substr(semi + 1);
            const size_t eq = fact.find('=');
            if (eq == std::string_view::npos) continue;
            const std::string key = lower_ascii(fact.substr(0, eq));
            std::string_view value = fact.substr(eq + 1);
            if (key == "type")
                type = lower_ascii(value);
            else if (key == "size")
                e.size = parse_size(value);
        }
        if (type == "cdir" || type == "pdir") return;
        e.is_dir = type == "dir";
        out.push_back(std::move(e));
    });
    return out;
}

std::vector<std::string> parse_nlst(std::string_view body) {
    std::vector<std::string> out;
    for_each_line(body, [&](std::string_view line) {
        if (!line.empty()) out.emplace_back(line);
    });
    return out;
}

bool listing_name_ok(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace orb::transfer
