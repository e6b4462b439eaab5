#include "app/cli/new_folder.h"

#include "app/cli/cli.h"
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

int refuse(notifier& note, const std::string& text) {
    note.message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
    return exit_failed;
}

namespace {

bool build_in_run(const env& e, const fs::path& dir,
                  const std::function<bool(shell::context&, const fs::path&)>& build) {
    env here = e;
    here.data_dir = dir.string();
    here.start_dir = dir.string();
    auto ctx = open_run(here);
    return ctx && build(*ctx, dir);
}

}  // namespace

int make_new_folder(const env& e, notifier& note, const std::string& name,
                    const new_folder_texts& texts,
                    const std::function<bool(shell::context&, const fs::path&)>& build) {
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(name), ec).lexically_normal();
    if (ec) return refuse(note, "Niepoprawna nazwa folderu " + name + ".");
    if (!dir.has_filename()) dir = dir.parent_path();
    const bool existed = fs::exists(dir, ec);
    if (existed && !fs::is_directory(dir, ec))
        return refuse(note, dir.string() + " nie jest folderem.");
    std::set<std::string> before;
    if (existed) {
        const std::string mark = data_folder_mark(dir, texts.old_tables_allowed);
        if (!mark.empty())
            return refuse(note, "Folder " + dir.string() + " zawiera już dane programu (" + mark +
                                    "): " + texts.held_hint);
        before = entries_of(dir);
    } else if (!fs::create_directories(dir, ec) || ec) {
        return refuse(note, "Nie można utworzyć folderu " + dir.string() + ".");
    }
    if (build_in_run(e, dir, build)) return exit_ok;
    undo_new_folder(dir, existed, before);
    return refuse(note, texts.made + " " + dir.string() +
                            " nie powstał; usunięto to, co zdążyło w nim powstać.");
}

}  // namespace orb::cli
