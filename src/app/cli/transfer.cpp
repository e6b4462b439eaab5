// transfer: the transfer of "Pobierz / Wyślij dane" without a screen, with
// the profile's server: the update, stock and substitutes sets downloaded
// and read in, the confirmations taken in, the answers fetched, akt_uday
// saved. Questions are answered Yes only with --yes. What the transfer
// shows goes to standard error, the closing message included. Exit 0 when
// every step ended without a connection or fetch failure, 1 otherwise.
#include "pricelist/update/transfer.h"

#include "app/cli/run.h"
#include "shell/startup.h"

namespace orb::cli {
namespace {

int run_transfer(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("transfer takes no arguments");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    ctx->glob_vat_a = shell::vat_rate_on(ctx->clock->now());
    const bool ok = pricelist::transfer_data(*ctx);
    return ok && !ctx->ending ? exit_ok : exit_failed;
}

const command reg{"transfer", "transfer",
                  "the transfer with the supplier's server: catalogue update, stock, "
                  "substitutes, confirmations and answers",
                  run_transfer};

}  // namespace
}  // namespace orb::cli
