// orb-tarif-cli demo DIR: creates a ready demo data folder in DIR: the
// customer profile with three operators, every settings file, a verified
// container, a basic catalogue of generated items with substitutes, and
// lists 1 to 4 set up on generated sample files of four formats. ORB_CEN.MEM
// in DIR names DIR itself, so the program started there opens the demo.
//
// A folder that already holds a data folder (ORB_CEN.MEM, CEN.db, the
// CEN.DBC of an older one, or a profile) is refused with exit 1 and left untouched. When a
// step fails, what the command created is removed again and what was in the
// folder before stays as it was.
#include <filesystem>
#include <set>

#include "app/cli/cli.h"
#include "app/cli/demo_setup.h"
#include "app/cli/demo_vehicles.h"
#include "app/cli/new_folder.h"
#include "app/cli/run.h"
#include "common/codepage.h"
#include "shell/check_sys.h"
#include "shell/console_notifier.h"

namespace orb::cli {

namespace {

namespace fs = std::filesystem;

int refuse(notifier& note, const std::string& text) {
    note.message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
    return exit_failed;
}

bool build(const env& e, const fs::path& dir) {
    env here = e;
    here.data_dir = dir.string();
    here.start_dir = dir.string();
    auto ctx = open_run(here);
    if (!ctx) return false;
    auto& c = *ctx;
    bool ok = demo::make_folders(c) && demo::issue_profile(c) && demo::write_sample_lists(c) &&
              demo::save_other_settings(c) && shell::CHECK_SYS(c) && !c.ending &&
              demo::fill_catalogue(c) && !c.ending && demo::fill_vehicles(c) && !c.ending &&
              demo::name_data_folder(c);
    c.areas.close_all();
    if (ok) {
        c.note->message("Gotowe...",
                        "Folder demonstracyjny " + c.sys_dir +
                            " gotowy: " + std::to_string(demo::catalogue_items) +
                            " pozycji cennika podstawowego, " +
                            std::to_string(demo::demo_vehicle_count) +
                            " pojazdów, cenniki 1-4 w folderze " + demo::sample_folder + ".",
                        msg_icon::information, msg_buttons::ok, 4000);
    }
    return ok;
}

int run_demo(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return usage("demo needs one folder");
    shell::console_notifier note(e.yes);
    std::error_code ec;
    fs::path dir = fs::absolute(fs::path(args[0]), ec).lexically_normal();
    if (ec) return refuse(note, "Niepoprawna nazwa folderu " + args[0] + ".");
    if (!dir.has_filename()) dir = dir.parent_path();

    const bool existed = fs::exists(dir, ec);
    if (existed && !fs::is_directory(dir, ec))
        return refuse(note, dir.string() + " nie jest folderem.");
    std::set<std::string> before;
    if (existed) {
        const std::string mark = data_folder_mark(dir);
        if (!mark.empty()) {
            return refuse(note, "Folder " + dir.string() + " zawiera już dane programu (" + mark +
                                    "): dane demonstracyjne tworzy się tylko w nowym folderze.");
        }
        before = entries_of(dir);
    } else if (!fs::create_directories(dir, ec) || ec) {
        return refuse(note, "Nie można utworzyć folderu " + dir.string() + ".");
    }

    if (build(e, dir)) return exit_ok;
    undo_new_folder(dir, existed, before);
    return refuse(note, "Folder demonstracyjny " + dir.string() +
                            " nie powstał; usunięto to, co zdążyło w nim powstać.");
}

const command reg{"demo", "demo DIR",
                  "create a ready demo data folder in DIR (profile, settings, verified container, "
                  "sample lists)",
                  run_demo};

}  // namespace

}  // namespace orb::cli
