// ftp-list FOLDER MASK: the scanner's listing of FOLDER (relative to the
// login folder), one bare name a line on standard output. A listing that
// failed (no connection, a folder the server does not have, a time-out) is
// shown with its cause and exits 1: it is never printed as an empty one.
#include <iostream>

#include "app/cli/ftp_cli.h"
#include "app/cli/run.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"
#include "transfer/ftp_path.h"

namespace orb::cli {
namespace {

int run_ftp_list(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 2) return usage("ftp-list needs FOLDER and MASK");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    const transfer::ftp_config cfg = ftp_config_of(*ctx);
    std::string cause;
    auto dir = transfer::TftpDir::make(cfg, args[0], args[1], ctx->clock, &cause);
    if (!dir) {
        // The scanner itself shows nothing; a person at the console needs a reason.
        ctx->note->message_detail(transfer::title_refused,
                                  "Brak połączenia z serwerem: " + transfer::trim_blanks(cfg.host),
                                  {"ftp", cause}, msg_icon::exclamation, msg_buttons::ok, 4000);
        return exit_failed;
    }
    dir->ScanFiles();
    if (dir->failed()) {
        ctx->note->message_detail(
            transfer::title_refused, "Nie można odczytać listy plików folderu " + args[0] + "...",
            {"ftp", dir->failure_cause()}, msg_icon::exclamation, msg_buttons::ok, 4000);
        return exit_failed;
    }
    for (const auto& row : dir->csResult) std::cout << row.fpath << "\n";
    return exit_ok;
}

const command reg{"ftp-list", "ftp-list FOLDER MASK",
                  "the scanner's listing of FOLDER (relative to the login folder): one bare name "
                  "a line",
                  run_ftp_list};

}  // namespace
}  // namespace orb::cli
