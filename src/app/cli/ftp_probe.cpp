// ftp-probe: the connection probe against the profile's server.
#include "app/cli/ftp_cli.h"
#include "app/cli/run.h"
#include "transfer/ftp_client.h"

namespace orb::cli {
namespace {

int run_ftp_probe(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("ftp-probe takes no arguments");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    transfer::ftp_client ftp(ftp_config_of(*ctx), *ctx->note, ctx->clock);
    return ftp.connection_probe() ? exit_ok : exit_failed;
}

const command reg{"ftp-probe", "ftp-probe", "the connection probe against the profile's server",
                  run_ftp_probe};

}  // namespace
}  // namespace orb::cli
