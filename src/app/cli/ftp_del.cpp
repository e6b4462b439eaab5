// ftp-del REMOTE: deletes REMOTE (relative to the login folder) on the
// profile's server. The operation itself shows nothing; a failure is shown
// here with its cause.
#include "app/cli/ftp_cli.h"
#include "app/cli/run.h"
#include "transfer/ftp_client.h"

namespace orb::cli {
namespace {

int run_ftp_del(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("ftp-del needs REMOTE");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    transfer::ftp_client ftp(ftp_config_of(*ctx), *ctx->note, ctx->clock);
    return ftp_outcome(*ctx, ftp, ftp.FptDelete(args[0]), transfer::title_refused,
                       "Nie można usunąć pliku " + args[0] + " na serwerze...");
}

const command reg{"ftp-del", "ftp-del REMOTE", "delete REMOTE on the profile's server",
                  run_ftp_del};

}  // namespace
}  // namespace orb::cli
