#include "orders/bad_files.h"

#include <filesystem>
#include <system_error>

#include "common/dates.h"
#include "transfer/transfer_log.h"

namespace orb::orders {

namespace fs = std::filesystem;

namespace {

constexpr int message_ms = 4000;

bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// A name in folder that no file holds yet: name.stamp, then name.stamp-2 ...
fs::path free_name(const fs::path& folder, const std::string& name, const std::string& stamp) {
    fs::path target = folder / (name + "." + stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n)
        target = folder / (name + "." + stamp + "-" + std::to_string(n));
    return target;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::vector<std::string> set_aside(shell::context& ctx, const std::vector<std::string>& paths,
                                   const std::string& kind, const std::string& reason,
                                   const std::string& headline) {
    const fs::path folder = fs::path(ctx.sys_dir) / bad_folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string stamp = orb::stamp(ctx.clock->now());
    const transfer::transfer_log log(ctx.sys_dir, ctx.clock, ctx.profile.glob_pwd);

    std::vector<std::string> moved, stuck;
    std::string why_stuck;
    for (const std::string& path : paths) {
        const fs::path from(path);
        if (!fs::is_regular_file(from, ec)) continue;
        const std::string name = from.filename().string();
        const auto size = static_cast<std::int64_t>(fs::file_size(from, ec));
        const fs::path to = free_name(folder, name, stamp);
        fs::rename(from, to, ec);
        if (ec) {
            stuck.push_back(name);
            why_stuck = ec.message();
            log.write("SET ASIDE", "", from.string(), "failed: " + ec.message() + "; " + reason,
                      size);
            continue;
        }
        moved.push_back(name);
        ctx.bad_files.push_back(name);
        log.write("SET ASIDE", "", to.string(), "bad: " + reason, size);
    }
    if (moved.empty() && stuck.empty()) return moved;

    std::string text = headline;
    if (!moved.empty())
        text += std::string(text.empty() ? "" : "\n") + "Nie można wczytać " +
                std::string(moved.size() > 1 ? "plików " : "pliku ") + joined(moved) + " (" + kind +
                "): odłożono do folderu " + bad_folder + "...";
    if (!stuck.empty())
        text += std::string(text.empty() ? "" : "\n") + "Nie można wczytać " +
                (stuck.size() > 1 ? "plików " : "pliku ") + joined(stuck) + " (" + kind +
                ") ani odłożyć do folderu " + bad_folder + " (" + why_stuck + ")...";
    if (ctx.note)
        ctx.note->message_detail("Nic z tego...", text, {"import", reason}, msg_icon::exclamation,
                                 msg_buttons::ok, message_ms);
    return moved;
}

bool set_aside_before(const shell::context& ctx, const std::string& name) {
    const fs::path folder = fs::path(ctx.sys_dir) / bad_folder;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() < name.size() + 15 || n.compare(0, name.size(), name) != 0 ||
            n[name.size()] != '.')
            continue;
        const std::string_view rest = std::string_view(n).substr(name.size() + 1);
        if (!all_digits(rest.substr(0, 14))) continue;
        if (rest.size() == 14) return true;
        if (rest[14] == '-' && all_digits(rest.substr(15))) return true;
    }
    return false;
}

}  // namespace orb::orders
