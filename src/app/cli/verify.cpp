// orb-tarif-cli verify: the structure verification of the data folder.
#include "app/cli/cli.h"
#include "app/cli/run.h"
#include "shell/check_sys.h"

namespace orb::cli {

namespace {

int run_verify(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("verify takes no arguments");
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    return shell::CHECK_SYS(*ctx) ? exit_ok : exit_failed;
}

}  // namespace

static command reg{"verify", "verify", "structure verification of the data folder", run_verify};

}  // namespace orb::cli
