#include "pricelist/import/import_pair.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/codepage.h"
#include "common/mask.h"

namespace orb::pricelist {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> regular_names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

std::string find_nocase(const std::string& folder, std::string_view name) {
    const std::string want = upper(name);
    std::string found;
    for (const std::string& n : regular_names(folder)) {
        // An exact match wins over one that differs only in case.
        if (n == name) return (fs::path(folder) / n).string();
        if (found.empty() && upper(n) == want) found = (fs::path(folder) / n).string();
    }
    return found;
}

std::optional<import_pair> newest_pair(const std::string& folder, std::string_view mask) {
    std::vector<std::string> names = regular_names(folder);
    std::erase_if(names, [&](const std::string& n) { return !mask_match(mask, n); });
    if (names.empty()) return std::nullopt;
    std::sort(names.begin(), names.end());
    const std::string& last = names.back();
    import_pair p;
    const auto dot = last.rfind('.');
    p.stem = dot == std::string::npos ? last : last.substr(0, dot);
    p.dbf = find_nocase(folder, p.stem + ".dbf");
    p.drl = find_nocase(folder, p.stem + ".drl");
    return p;
}

}  // namespace orb::pricelist
