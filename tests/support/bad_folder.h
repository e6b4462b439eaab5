// What a test finds in the data folder's "import/bad": the names of the
// files set aside there, sorted, each as set aside ("name.YYYYMMDDhhmmss").
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace orb::test {

inline std::vector<std::string> set_aside_files(const std::string& sys_dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(sys_dir + "/import/bad", ec), end; !ec && it != end;
         it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace orb::test
