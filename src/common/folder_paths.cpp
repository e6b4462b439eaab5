#include "common/folder_paths.h"

#include <filesystem>

namespace orb {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The normal form of p without a trailing separator ("/" stays "/").
fs::path plain(std::string_view p) {
    fs::path n = fs::path(std::string(p)).lexically_normal();
    std::string s = n.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return fs::path(s);
}

}  // namespace

std::string path_in_folder(std::string_view folder, std::string_view path) {
    path = trim(path);
    folder = trim(folder);
    if (path.empty() || folder.empty() || path.front() != '/' || folder.front() != '/')
        return std::string(path);
    const bool dir = path.back() == '/';
    const fs::path base = plain(folder), p = plain(path);
    const fs::path rel = p.lexically_relative(base);
    if (rel.empty()) return std::string(path);
    const std::string r = rel.string();
    if (r == "..") return std::string(path);
    if (r.rfind("../", 0) == 0) return std::string(path);
    if (r == ".") return "./";
    return dir ? r + "/" : r;
}

std::string path_from_folder(std::string_view folder, std::string_view path) {
    path = trim(path);
    folder = trim(folder);
    if (path.empty() || path.front() == '/' || folder.empty()) return std::string(path);
    const bool dir = path.back() == '/';
    std::string full = plain(std::string(folder) + "/" + std::string(path)).string();
    if (dir && full.back() != '/') full += '/';
    return full;
}

}  // namespace orb
