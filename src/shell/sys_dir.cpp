// Proposal and confirmation of the data folder.
#include "shell/sys_dir.h"

#include "shell/settings_groups.h"

namespace orb::shell {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::string sys_dir_proposal(const settings_store& s, const std::string& folder) {
    const std::string current = s.text("sys_dir");
    if (!trim(current).empty()) return current;
    std::string f = trim(folder);
    if (f.empty()) return "";
    if (f.size() > 1 && f.back() == '/') f.pop_back();
    if (f == "/") return "/dane";
    return f + "/dane";
}

status save_sys_dir(const settings_store& s, const std::string& folder) {
    return save_group_of(s, "sys_dir", folder, "");
}

status confirm_sys_dir(settings_store& s, const std::string& field,
                       const std::string& save_folder) {
    s.set("sys_dir", setting_value::of_text(trim(field)));
    if (trim(save_folder).empty()) return status::success();
    return save_sys_dir(s, trim(save_folder));
}

}  // namespace orb::shell
