// service-histories: fetches the service histories waiting on the server as
// the service screen's "odśwież" does, then lists every history kept in
// "import/" as TSV with a header line: the file name, the VIN (from the
// history's first line) and the time of registration from the file name.
// Exit 0 when every listed file was fetched, 1 when the server could not be
// reached or listed or a file could not be fetched (the list of the copies
// already kept is printed all the same).
#include <iostream>

#include "app/cli/run.h"
#include "common/dates.h"
#include "service/histories.h"
#include "service/history_fetch.h"
#include "store/tsv.h"

namespace orb::cli {
namespace {

int run_service_histories(const env& e, const std::vector<std::string>& args) {
    if (!args.empty()) return usage("service-histories takes no arguments");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    const service::history_fetch_report rep = service::fetch_histories(*ctx);
    const service::history_list list = service::list_histories(*ctx);
    std::cout << store::tsv_line({"PLIK", "VIN", "TIME_REJ"}) << '\n';
    for (const service::history_row& h : list.rows) {
        const std::string name = h.plik.substr(h.plik.rfind('/') + 1);
        std::cout << store::tsv_line({name, h.vin, ttoc(h.time_rej)}) << '\n';
    }
    ctx->areas.close_all();
    return rep.ok() ? exit_ok : exit_failed;
}

const command reg{"service-histories", "service-histories",
                  "fetch the service histories from the server and list them as TSV "
                  "(file name, VIN, date)",
                  run_service_histories};

}  // namespace
}  // namespace orb::cli
