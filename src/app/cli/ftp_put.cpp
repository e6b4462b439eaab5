// ftp-put LOCAL REMOTE TYPE: uploads LOCAL under REMOTE (relative to the
// login folder); TYPE 1 text, 2 binary.
#include "app/cli/ftp_cli.h"
#include "app/cli/run.h"
#include "transfer/ftp_client.h"

namespace orb::cli {
namespace {

int run_ftp_put(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 3) return usage("ftp-put needs LOCAL, REMOTE and TYPE");
    const auto type = transfer_type_arg(args[2]);
    if (!type) return usage("TYPE is 1 (text) or 2 (binary)");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    transfer::ftp_client ftp(ftp_config_of(*ctx), *ctx->note, ctx->clock);
    return ftp_outcome(*ctx, ftp, ftp.FtpPut(args[0], args[1], *type), "Transfer nieudany...",
                       "Nie można wysłać pliku " + args[0] + " jako " + args[1] + "...");
}

const command reg{"ftp-put", "ftp-put LOCAL REMOTE TYPE",
                  "upload LOCAL as REMOTE to the profile's server (TYPE 1 text, 2 binary)",
                  run_ftp_put};

}  // namespace
}  // namespace orb::cli
