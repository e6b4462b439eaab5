// Backups of a data folder and their restore.
#include "shell/backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "common/atomic_file.h"
#include "common/folder_paths.h"
#include "common/paths.h"
#include "formats/tar_archive.h"
#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "shell/startup.h"
#include "store/container_backup.h"
#include "store/database.h"

namespace orb::shell {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* container_name = "CEN.db";

std::string stamp(const date_time& t) {
    char s[32];
    std::snprintf(s, sizeof s, "%04d.%02d.%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return s;
}

bool secret_member(const std::string& name) {
    return name == profile_file || name == profile_ftp_file;
}

// The members a backup may hold besides the manifest and the container.
bool settings_member(const std::string& name) {
    for (const auto& g : settings_groups())
        if (g.file == name) return true;
    return false;
}

std::int64_t mtime_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

}  // namespace

result<backup_summary> make_backup(context& ctx, const std::string& archive) {
    const std::string dir = fun_pth(ctx.sys_dir);
    std::error_code ec;
    const std::string container = dir + container_name;
    if (!store::database::server_of(dir, ctx.glob_sys).empty())
        return status::failure("Tabele folderu danych " + dir +
                               " są na serwerze PostgreSQL (CEN.server): kopię zapasową robi się "
                               "tam (pg_dump); CEN.db w folderze nie jest już aktualny.");
    if (!fs::exists(container, ec))
        return status::failure("Folder danych " + dir + " nie ma kontenera " + container_name +
                               ": nie ma czego zabezpieczyć.");
    const fs::path target = fs::absolute(archive, ec).lexically_normal();
    const std::string temp = temp_name_for(target.string());
    const std::string copy = temp + ".db";
    auto fail = [&](const std::string& why) {
        std::remove(copy.c_str());
        std::remove(temp.c_str());
        return status::failure("Kopia zapasowa nie powstała: " + why + ".");
    };
    if (status st = store::backup_container_file(container, copy); !st) return fail(st.message());

    backup_summary sum;
    sum.archive = target.string();
    sum.taken = stamp(ctx.clock->now());
    json files = json::array({container_name});
    std::vector<std::string> others;
    for (const auto& g : settings_groups())
        if (fs::exists(dir + g.file, ec)) others.push_back(g.file);
    for (const char* p : {profile_file, profile_ftp_file})
        if (fs::exists(dir + p, ec)) others.push_back(p);
    for (const auto& o : others) files.push_back(o);
    if (fs::exists(dir + profile_file, ec)) {
        if (auto p = load_profile(dir)) sum.customer_number = p->glob_user_nr;
    }
    const json manifest = {{"format", 1},
                           {"data_folder", dir},
                           {"taken", sum.taken},
                           {"customer_number", sum.customer_number},
                           {"files", files}};

    auto w = formats::tar_writer::create(temp, 0600);
    if (!w) return fail(w.message());
    const std::int64_t now = ::time(nullptr);
    if (status st = w->add_bytes(backup_manifest, manifest.dump(1) + "\n", 0644, now); !st)
        return fail(st.message());
    if (status st = w->add_file(container_name, copy, 0644, now); !st) return fail(st.message());
    for (const auto& o : others) {
        const std::string path = dir + o;
        if (status st = w->add_file(o, path, secret_member(o) ? 0600 : 0644, mtime_of(path)); !st)
            return fail(st.message());
    }
    if (status st = w->finish(); !st) return fail(st.message());
    std::remove(copy.c_str());
    fs::rename(temp, target, ec);
    if (ec) return fail("nie można zapisać pliku " + target.string() + ": " + ec.message());
    sum.bytes = fs::file_size(target, ec);
    return sum;
}

result<restore_summary> restore_backup(const std::string& archive, const std::string& folder,
                                       notifier& note) {
    auto index = formats::tar_read_index(archive);
    if (!index) return index.error();
    const formats::tar_member* manifest_member = nullptr;
    bool has_container = false;
    std::set<std::string> seen;
    for (const auto& m : *index) {
        if (!seen.insert(m.name).second)
            return status::failure("Archiwum " + archive + " ma dwa razy plik " + m.name + ".");
        if (m.name == backup_manifest) {
            manifest_member = &m;
        } else if (m.name == container_name) {
            has_container = true;
        } else if (!secret_member(m.name) && !settings_member(m.name)) {
            return status::failure("Archiwum " + archive +
                                   " nie jest kopią zapasową programu: "
                                   "zawiera plik " +
                                   m.name + ".");
        }
    }
    if (!manifest_member || !has_container)
        return status::failure("Archiwum " + archive + " nie jest kopią zapasową programu (brak " +
                               backup_manifest + " albo " + container_name + ").");
    auto manifest_text = formats::tar_read_member(archive, *manifest_member);
    if (!manifest_text) return manifest_text.error();
    const json manifest = json::parse(*manifest_text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object() || manifest.value("format", 0) != 1 ||
        !manifest.contains("data_folder") || !manifest["data_folder"].is_string())
        return status::failure("Archiwum " + archive + " ma uszkodzony opis " + backup_manifest +
                               ".");
    restore_summary sum;
    sum.source_dir = manifest["data_folder"].get<std::string>();
    sum.taken = manifest.value("taken", std::string());
    sum.customer_number = manifest.value("customer_number", 0);

    std::error_code ec;
    fs::path dir = fs::absolute(folder, ec).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();
    const bool existed = fs::exists(dir, ec);
    std::set<std::string> before;
    if (existed) {
        if (!fs::is_directory(dir, ec))
            return status::failure(dir.string() + " nie jest folderem.");
        for (const char* mark : {container_name, profile_file, "ORB_CEN.MEM", "CEN.DBC"})
            if (fs::exists(dir / mark, ec))
                return status::failure("Folder " + dir.string() + " zawiera już dane programu (" +
                                       mark + "): kopię odtwarza się do nowego folderu.");
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            before.insert(it->path().filename().string());
    } else if (!fs::create_directories(dir, ec) || ec) {
        return status::failure("Nie można utworzyć folderu " + dir.string() + ".");
    }
    auto fail = [&](const std::string& why) {
        std::error_code rm;
        if (!existed) {
            fs::remove_all(dir, rm);
        } else {
            for (fs::directory_iterator it(dir, rm), end; !rm && it != end; it.increment(rm))
                if (!before.count(it->path().filename().string())) fs::remove_all(it->path(), rm);
        }
        return status::failure("Kopia " + archive + " nie została odtworzona: " + why + ".");
    };

    sum.data_dir = fun_pth(dir.string());
    for (const auto& m : *index) {
        if (m.name == backup_manifest) continue;
        const std::string target = sum.data_dir + m.name;
        if (status st =
                formats::tar_extract(archive, m, target, secret_member(m.name) ? 0600 : 0644);
            !st)
            return fail(st.message());
    }
    if (status st = store::check_container_file(sum.data_dir + container_name); !st)
        return fail(st.message());
    for (const char* sub : data_sub_folders) {
        fs::create_directories(dir / sub, ec);
        if (ec) return fail("nie można utworzyć folderu " + (dir / sub).string());
    }

    // The settings' folders inside the original folder move with it; the
    // restored folder names itself in its ORB_CEN.MEM.
    settings_store s;
    const settings_group& cen = *find_group("CEN_ZEW.MEM");
    set_group_defaults(s, cen);
    if (fs::exists(sum.data_dir + cen.file, ec)) {
        if (status st = restore_group(s, cen, sum.data_dir, sum.data_dir, note); !st)
            return fail(st.message());
        bool moved = false;
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "cen_src" + std::to_string(i);
            const std::string v = s.text(name);
            const std::string rel = path_in_folder(sum.source_dir, v);
            if (!rel.empty() && rel.front() != '/' &&
                v.find_first_not_of(' ') != std::string::npos &&
                v[v.find_first_not_of(' ')] == '/') {
                s.set(name, setting_value::of_text(path_from_folder(sum.data_dir, rel)));
                moved = true;
            }
        }
        if (moved) {
            if (status st = save_group_of(s, "cen_src1", sum.data_dir, sum.data_dir); !st)
                return fail(st.message());
        }
    }
    const settings_group& orb_cen = *find_group("ORB_CEN.MEM");
    set_group_defaults(s, orb_cen);
    if (fs::exists(sum.data_dir + orb_cen.file, ec))
        static_cast<void>(restore_group(s, orb_cen, sum.data_dir, sum.data_dir, note));
    s.set("sys_dir", setting_value::of_text(sum.data_dir));
    if (status st = save_group_of(s, "sys_dir", sum.data_dir, sum.data_dir); !st)
        return fail("nie można zapisać pliku ORB_CEN.MEM: " + st.message());
    return sum;
}

}  // namespace orb::shell
