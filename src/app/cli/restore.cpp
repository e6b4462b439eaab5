// orb-tarif-cli restore FILE DIR: a backup archive unpacked into DIR, a new
// folder or one without data (shell/backup.h); DIR then works where it is,
// ORB_CEN.MEM in it naming it.
#include "app/cli/cli.h"
#include "shell/backup.h"
#include "shell/console_notifier.h"

namespace orb::cli {

namespace {

int run_restore(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0].empty() || args[1].empty())
        return usage("restore needs an archive FILE and a folder DIR");
    shell::console_notifier note(e.yes, e.quiet);
    auto done = shell::restore_backup(args[0], args[1], note);
    if (!done) {
        note.message("Nic z tego...", done.message(), msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    }
    note.message("Gotowe...",
                 "Folder danych " + done->data_dir + " odtworzony z kopii folderu " +
                     done->source_dir + " z " + done->taken + ".",
                 msg_icon::information, msg_buttons::ok, 4000);
    return exit_ok;
}

const command reg{"restore", "restore FILE DIR",
                  "unpack the backup archive FILE into DIR (a new or empty folder), which then "
                  "works where it is",
                  run_restore};

}  // namespace

}  // namespace orb::cli
