// vehicle-update: the vehicle catalogue update of the vehicle screen's
// "Pobierz / Wyślij dane" without a screen, for a nightly job: the stock and
// the price catalogue fetched from the profile's server and read into
// POJAZDY, the makes (CES.MEM), MODELE, WERSJE and WYPOSAZ. What it shows
// goes to standard error, the closing message included. Exit 0 when every
// step reached the server and read what it fetched, 1 otherwise.
#include "app/cli/run.h"
#include "vehicles/catalogue_update.h"

namespace orb::cli {
namespace {

int run_vehicle_update(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("vehicle-update takes no arguments");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    const vehicles::update_report rep = vehicles::update_catalogue(*ctx);
    ctx->areas.close_all();
    return rep.ok() && !ctx->ending ? exit_ok : exit_failed;
}

const command reg{"vehicle-update", "vehicle-update",
                  "the vehicle catalogue update: stock, makes, models, versions and equipment "
                  "from the supplier's server",
                  run_vehicle_update};

}  // namespace
}  // namespace orb::cli
