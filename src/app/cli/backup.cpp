// orb-tarif-cli backup FILE: the data folder in one archive (shell/backup.h),
// taken while other copies of the program may go on working on the folder.
// It writes nothing into the data folder (unless FILE lies there) and runs
// on a read-only one.
#include "shell/backup.h"

#include "app/cli/cli.h"
#include "app/cli/run.h"

namespace orb::cli {

namespace {

int run_backup(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return usage("backup needs one archive FILE");
    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    auto done = shell::make_backup(*ctx, args[0]);
    if (!done) {
        ctx->note->message("Nic z tego...", done.message(), msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    }
    ctx->note->message("Gotowe...",
                       "Kopia zapasowa folderu " + ctx->sys_dir + " zapisana w " + done->archive +
                           " (" + std::to_string(done->bytes) + " bajtów, " + done->taken + ").",
                       msg_icon::information, msg_buttons::ok, 4000);
    return ctx->ending ? exit_failed : exit_ok;
}

const command reg{"backup", "backup FILE",
                  "the container (a consistent copy while others work), the settings files and "
                  "the profile in one archive FILE (owner-only tar)",
                  run_backup};

}  // namespace

}  // namespace orb::cli
