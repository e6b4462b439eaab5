// list-cars W|S: the rows of the vehicle list window as TSV with a header
// line of POJAZDY's field names: W the free vehicles, S the vehicles sold to
// dealers (vehicles/car_list.h).
#include <iostream>

#include "app/cli/run.h"
#include "store/tsv.h"
#include "vehicles/car_list.h"

namespace orb::cli {
namespace {

int run_list_cars(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "W" && args[0] != "S"))
        return usage("list-cars takes W (free vehicles) or S (vehicles sold to dealers)");
    auto ctx = open_run(e);
    if (!ctx) return exit_failed;
    const auto list = vehicles::list_cars(*ctx, args[0][0]);
    if (!list) return exit_failed;  // open_dbc has said why
    std::vector<std::string> cells;
    for (const auto& f : list->fields) cells.push_back(f.name);
    std::cout << store::tsv_line(cells) << '\n';
    for (const auto& r : list->rows) {
        cells.clear();
        for (size_t i = 0; i < list->fields.size() && i < r.values.size(); ++i)
            cells.push_back(store::tsv_format(list->fields[i], r.values[i]));
        std::cout << store::tsv_line(cells) << '\n';
    }
    ctx->areas.close_all();
    return exit_ok;
}

const command reg{"list-cars", "list-cars W|S",
                  "the vehicle list: W free vehicles, S vehicles sold to dealers, as TSV",
                  run_list_cars};

}  // namespace
}  // namespace orb::cli
