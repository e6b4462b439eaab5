// orb-tarif-cli setup DIR --profile SOURCE.json: a real data folder in one
// step. The source is read and checked first (as profile issue checks it);
// then the folder and its sub-folders are made, the profile issued, the
// structure verified (an older folder's dBase tables taken in) and
// ORB_CEN.MEM written in DIR naming DIR itself (as "./", so the folder still
// works when moved), so the desktop program started in DIR needs nothing
// more. A folder that already holds a container, a profile or ORB_CEN.MEM is
// refused untouched (profile issue and verify serve there); when a step
// fails, what the command made is removed again.
#include <filesystem>

#include "app/cli/cli.h"
#include "app/cli/new_folder.h"
#include "app/cli/profile_source.h"
#include "app/cli/run.h"
#include "shell/check_sys.h"
#include "shell/console_notifier.h"
#include "shell/profile_issue.h"
#include "shell/settings_groups.h"
#include "shell/startup.h"

namespace orb::cli {

namespace {

namespace fs = std::filesystem;

bool build(shell::context& c, const fs::path& dir, const shell::customer_profile& profile) {
    auto fail = [&](const std::string& text) {
        c.note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
        return false;
    };
    for (const char* sub : shell::data_sub_folders) {
        std::error_code ec;
        fs::create_directories(dir / sub, ec);
        if (ec) return fail("Nie można utworzyć folderu " + (dir / sub).string() + ".");
    }
    auto issued = shell::issue_profile(c.sys_dir, profile, false, c.clock->now());
    if (!issued) return fail(issued.message());
    if (!shell::CHECK_SYS(c) || c.ending) return false;
    c.areas.close_all();
    c.settings.set("sys_dir", shell::setting_value::of_text(c.sys_dir));
    if (status st = shell::save_group_of(c.settings, "sys_dir", c.sys_dir, c.sys_dir); !st)
        return fail("Nie można zapisać pliku " + c.sys_dir + "ORB_CEN.MEM: " + st.message());
    c.note->message("Gotowe...",
                    "Folder danych " + c.sys_dir + " gotowy dla klienta " +
                        std::to_string(profile.glob_user_nr) +
                        ": profil wystawiony, struktura zweryfikowana, ORB_CEN.MEM wskazuje "
                        "ten folder. Program uruchomiony w nim nie potrzebuje niczego więcej.",
                    msg_icon::information, msg_buttons::ok, 4000);
    return true;
}

int run_setup(const env& e, const std::vector<std::string>& args) {
    std::string folder, source;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--profile") {
            if (i + 1 >= args.size()) return usage("--profile needs a source file");
            source = args[++i];
        } else if (folder.empty() && !args[i].empty() && args[i][0] != '-') {
            folder = args[i];
        } else {
            return usage("setup takes one folder and --profile SOURCE.json");
        }
    }
    if (folder.empty() || source.empty())
        return usage("setup needs a folder and --profile SOURCE.json");
    shell::console_notifier note(e.yes, e.quiet);
    auto profile = read_profile_source(source, e.start_dir);
    if (!profile) return refuse(note, profile.message());
    if (status st = shell::check_issuable(*profile); !st) return refuse(note, st.message());

    return make_new_folder(
        e, note, folder,
        {"profil wystawia tam \"profile issue\", strukturę sprawdza \"verify\".", "Folder danych",
         true},
        [&](shell::context& c, const fs::path& dir) { return build(c, dir, *profile); });
}

const command reg{"setup", "setup DIR --profile SOURCE.json",
                  "make DIR a ready data folder: sub-folders, the customer profile, a verified "
                  "container and ORB_CEN.MEM naming it, so the desktop program started there "
                  "needs nothing more",
                  run_setup};

}  // namespace

}  // namespace orb::cli
