// import N: the "import cennika" of list N (0..4) with the data folder's
// settings. The question is answered by --yes (No without it); what the
// import shows goes to standard error. Exit 0 when the import ran, 1 when
// it was refused or failed.
#include "app/cli/run.h"
#include "pricelist/import/import_cennika.h"
#include "shell/startup.h"

namespace orb::cli {

namespace {

int run_import(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].size() != 1 || args[0][0] < '0' || args[0][0] > '4')
        return usage("import needs a list number 0..4");
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    ctx->glob_vat_a = shell::vat_rate_on(ctx->clock->now());
    const bool ok = pricelist::import_cennika(*ctx, args[0][0] - '0');
    return ok && !ctx->ending ? exit_ok : exit_failed;
}

const command reg{"import", "import N",
                  "the \"import cennika\" of list N (0..4) with the configured settings",
                  run_import};

}  // namespace

}  // namespace orb::cli
