// ftp-get REMOTE LOCAL TYPE: downloads REMOTE (relative to the login folder)
// to LOCAL, replacing it; TYPE 1 text, 2 binary.
#include "app/cli/ftp_cli.h"
#include "app/cli/run.h"
#include "transfer/ftp_client.h"

namespace orb::cli {
namespace {

int run_ftp_get(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 3) return usage("ftp-get needs REMOTE, LOCAL and TYPE");
    const auto type = transfer_type_arg(args[2]);
    if (!type) return usage("TYPE is 1 (text) or 2 (binary)");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    transfer::ftp_client ftp(ftp_config_of(*ctx), *ctx->note, ctx->clock);
    return ftp_outcome(*ctx, ftp, ftp.FtpGet(args[0], args[1], *type), transfer::title_refused,
                       "Nie można pobrać pliku " + args[0] + "...");
}

const command reg{"ftp-get", "ftp-get REMOTE LOCAL TYPE",
                  "download REMOTE to LOCAL from the profile's server (TYPE 1 text, 2 binary)",
                  run_ftp_get};

}  // namespace
}  // namespace orb::cli
