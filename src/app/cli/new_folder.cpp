#include "app/cli/new_folder.h"

#include "common/codepage.h"

namespace orb::cli {

namespace fs = std::filesystem;

std::string data_folder_mark(const fs::path& dir, bool old_tables_allowed) {
    static const std::set<std::string> marks = {"ORB_CEN.MEM", "CEN.DB", "CEN.DBC", "PROFILE.JSON"};
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string key = upper(name);
        if (old_tables_allowed && key == "CEN.DBC") continue;
        if (marks.count(key)) return name;
    }
    return "";
}

std::set<std::string> entries_of(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

void undo_new_folder(const fs::path& dir, bool existed, const std::set<std::string>& before) {
    std::error_code ec;
    if (!existed) {
        fs::remove_all(dir, ec);
        return;
    }
    for (const auto& name : entries_of(dir)) {
        if (!before.count(name)) fs::remove_all(dir / name, ec);
    }
}

}  // namespace orb::cli
