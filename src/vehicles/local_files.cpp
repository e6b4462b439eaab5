#include "vehicles/local_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/codepage.h"
#include "common/mask.h"

namespace orb::vehicles {

namespace fs = std::filesystem;

std::vector<std::string> matching_files(const std::string& folder, const std::string& mask) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        if (mask_match(mask, name)) names.push_back(std::move(name));
    }
    // Letters compare without regard to case, as the names were matched.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = upper(a), ub = upper(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::optional<std::string> find_file(const std::string& folder, const std::string& name) {
    const std::string want = upper(name);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string n = it->path().filename().string();
        if (upper(n) == want) return n;
    }
    return std::nullopt;
}

}  // namespace orb::vehicles
