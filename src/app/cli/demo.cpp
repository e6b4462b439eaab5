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

bool build(shell::context& c) {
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
    return make_new_folder(
        e, note, args[0],
        {"dane demonstracyjne tworzy się tylko w nowym folderze.", "Folder demonstracyjny"},
        [](shell::context& c, const fs::path&) { return build(c); });
}

const command reg{"demo", "demo DIR",
                  "create a ready demo data folder in DIR (profile, settings, verified container, "
                  "sample lists)",
                  run_demo};

}  // namespace

}  // namespace orb::cli
