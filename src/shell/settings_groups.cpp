// The settings groups, their variables and defaults, and the start-up pattern.
#include "shell/settings_groups.h"

#include <cmath>
#include <filesystem>

#include "common/codepage.h"
#include "common/folder_paths.h"

namespace orb::shell {

const std::vector<settings_group>& settings_groups() {
    static const std::vector<settings_group> groups = {
        {"ORB_CEN.MEM", "sys_dir", true, group_start::restore_only, "nbp_"},
        {"SCR.MEM", "scr_", false, group_start::restore_only},
        {"AKT_UZUP.MEM", "akt_u", false, group_start::restore_only},
        {"CEN_ZEW.MEM", "cen_", false, group_start::restore_or_create},
        {"WALUTY.MEM", "wal_", false, group_start::restore_or_create},
        {"CES.MEM", "ces_", false, group_start::restore_or_create},
        {"VERSION.MEM", "ver_", false, group_start::not_at_start},
    };
    return groups;
}

namespace {

std::vector<setting_def> build_defs() {
    using V = setting_value;
    std::vector<setting_def> d;
    auto text = [&](std::string name, std::string initial, int width = 0) {
        d.push_back({std::move(name), V::of_text(std::move(initial)), width});
    };
    auto number = [&](std::string name, double initial, int width = 0) {
        d.push_back({std::move(name), V::of_number(initial), width});
    };
    auto n = [](int i) { return std::to_string(i); };

    text("sys_dir", "");
    // The central bank's public rate server: scheme and host only.
    text("nbp_url", "https://www.nbp.pl");

    text("ver_nr", "");
    text("ver_dat", "");

    number("scr_h", 60);
    number("scr_w", 750);
    number("scr_t", 100);
    number("scr_l", 10);

    text("akt_uzup", std::string(14, ' '), 14);
    d.push_back({"akt_uday", V::of_date({}), 0});

    text("cen_naz0", "Podstawowy");
    number("cen_dst0", 0, 6);
    for (int i = 1; i <= 4; ++i) {
        text("cen_naz" + n(i), "Cennik - " + n(i));
        text("cen_src" + n(i), "");
        text("cen_plk" + n(i), "");
        text("cen_frm" + n(i), "", 1);
        text("cen_wal" + n(i), "PLN", 3);
        number("cen_dst" + n(i), 0, 6);
        text("cen_trg" + n(i), "");
    }

    for (int i = 1; i <= 48; ++i) {
        text("wal_k" + n(i), "", 3);
        text("wal_n" + n(i), "");
    }

    for (int i = 1; i <= 7; ++i) {
        text("ces_m_" + n(i), i == 1 ? "Pobieda" : "");
        text("ces_k_" + n(i), i == 1 ? "POB" : "");
    }
    return d;
}

bool starts_with(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

const std::vector<setting_def>& setting_defs() {
    static const std::vector<setting_def> defs = build_defs();
    return defs;
}

const setting_def* find_setting_def(std::string_view name) {
    for (const auto& d : setting_defs()) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

const settings_group* group_of(std::string_view name) {
    for (const auto& g : settings_groups()) {
        if (starts_with(name, g.prefix) || (!g.also.empty() && starts_with(name, g.also)))
            return &g;
    }
    return nullptr;
}

const settings_group* find_group(std::string_view file) {
    std::string want = upper(file);
    for (const auto& g : settings_groups()) {
        if (g.file == want) return &g;
    }
    return nullptr;
}

void set_group_defaults(settings_store& s, const settings_group& g) {
    for (const auto& d : setting_defs()) {
        if (starts_with(d.name, g.prefix) || (!g.also.empty() && starts_with(d.name, g.also)))
            s.set(d.name, d.initial);
    }
}

std::string group_path(const settings_group& g, const std::string& start_dir,
                       const std::string& data_dir) {
    std::string dir = g.in_start_folder ? start_dir : data_dir;
    if (dir.empty()) return g.file;
    if (dir.back() != '/') dir += '/';
    return dir + g.file;
}

namespace {

// The variables that name folders: the data folder (relative to the start
// folder, whose ORB_CEN.MEM holds it) and the lists' source folders
// (relative to the data folder). Their files keep them relative where they
// point inside that folder; in memory they are full paths.
bool is_folder_variable(std::string_view name) {
    return name == "sys_dir" ||
           (name.size() == 8 && name.substr(0, 7) == "cen_src" && name[7] >= '1' && name[7] <= '4');
}

const std::string& base_folder(const settings_group& g, const std::string& start_dir,
                               const std::string& data_dir) {
    return g.in_start_folder ? start_dir : data_dir;
}

std::string absolute_folder(const std::string& dir) {
    if (dir.empty() || dir.front() == '/') return dir;
    std::error_code ec;
    return std::filesystem::absolute(dir, ec).string();
}

// Writes the group with its folder variables made relative to its folder.
status save_group(const settings_store& s, const settings_group& g, const std::string& start_dir,
                  const std::string& data_dir) {
    const std::string path = group_path(g, start_dir, data_dir);
    const std::string base = absolute_folder(base_folder(g, start_dir, data_dir));
    settings_store stored;
    bool changed = false;
    for (const auto& name : s.names(g.prefix)) {
        const setting_value* v = s.find(name);
        if (is_folder_variable(name) && v->type == setting_type::text && !base.empty()) {
            stored.set(name, setting_value::of_text(path_in_folder(base, v->text)));
            changed = true;
        }
    }
    if (!changed) return s.save(path, g.prefix, g.also);
    for (std::string_view prefix : {std::string_view(g.prefix), std::string_view(g.also)}) {
        if (prefix.empty()) continue;
        for (const auto& name : s.names(prefix))
            if (!stored.has(name)) stored.set(name, *s.find(name));
    }
    return stored.save(path, g.prefix, g.also);
}

// After a restore: relative folder variables taken from the group's folder.
void resolve_folders(settings_store& s, const settings_group& g, const std::string& start_dir,
                     const std::string& data_dir) {
    const std::string base = absolute_folder(base_folder(g, start_dir, data_dir));
    if (base.empty()) return;
    for (const auto& name : s.names(g.prefix)) {
        if (!is_folder_variable(name)) continue;
        const setting_value* v = s.find(name);
        if (v->type != setting_type::text) continue;
        const size_t first = v->text.find_first_not_of(' ');
        if (first == std::string::npos || v->text[first] == '/') continue;
        std::string full = path_from_folder(base, v->text);
        if (full != v->text) s.set(name, setting_value::of_text(full));
    }
}

}  // namespace

status restore_group(settings_store& s, const settings_group& g, const std::string& start_dir,
                     const std::string& data_dir, notifier& note) {
    std::string path = group_path(g, start_dir, data_dir);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return status::success();
    status st = s.restore(path);
    if (st) resolve_folders(s, g, start_dir, data_dir);
    if (!st) {
        // What the variables held stays; the file is left for a later save.
        note.message(
            "Nic z tego...",
            "Uszkodzony plik ustawień " + st.message() + "\nObowiązują ustawienia domyślne.",
            msg_icon::exclamation, msg_buttons::ok, 4000);
    }
    return st;
}

status start_group(settings_store& s, const settings_group& g, const std::string& start_dir,
                   const std::string& data_dir, notifier& note) {
    set_group_defaults(s, g);
    if (g.start == group_start::not_at_start) return status::success();
    std::string path = group_path(g, start_dir, data_dir);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return restore_group(s, g, start_dir, data_dir, note);
    if (g.start == group_start::restore_or_create) {
        status st = save_group(s, g, start_dir, data_dir);
        if (!st) {
            note.message("Nic z tego...",
                         "Nie można zapisać pliku ustawień " + path + ": " + st.message(),
                         msg_icon::exclamation, msg_buttons::ok, 4000);
            return st;
        }
    }
    return status::success();
}

void start_group_keeping_defaults(settings_store& s, const settings_group& g,
                                  const std::string& start_dir, const std::string& data_dir,
                                  notifier& note) {
    static_cast<void>(start_group(s, g, start_dir, data_dir, note));
}

status save_group_of(const settings_store& s, std::string_view name, const std::string& start_dir,
                     const std::string& data_dir) {
    const settings_group* g = group_of(name);
    if (!g) return status::failure("żaden plik ustawień nie zawiera \"" + std::string(name) + "\"");
    return save_group(s, *g, start_dir, data_dir);
}

result<setting_value> value_for(std::string_view name, std::string_view text) {
    const setting_def* d = find_setting_def(name);
    if (!d) return status::failure("nieznana zmienna ustawień \"" + std::string(name) + "\"");
    auto v = parse_setting(d->initial.type, text);
    if (!v) return status::failure(std::string(name) + ": " + v.message());
    if (d->width > 0) {
        if (v->type == setting_type::text && utf8_length(v->text) > size_t(d->width)) {
            return status::failure(std::string(name) + ": dłuższe niż " + std::to_string(d->width) +
                                   " znaków");
        }
        if (v->type == setting_type::number && std::fabs(v->number) >= std::pow(10.0, d->width)) {
            return status::failure(std::string(name) + ": więcej niż " + std::to_string(d->width) +
                                   " cyfr");
        }
    }
    return v;
}

}  // namespace orb::shell
