// vehicle-price MAKE MODEL VERSION [OPTION...]: the price configurator
// without its window. The codes are the make code (ces_k_n), the model and
// version codes and the codes of the optional equipment to mark; the
// version's standard equipment always counts. Prints the three net totals
// in zloty as TSV (header cena_zakupu, cena_dealera, cena_klienta, then one
// line with two decimals). A code the catalogue does not offer (no button
// of the configurator shows it) is named on standard error: exit 1.
#include <iostream>

#include "app/cli/run.h"
#include "common/rounding.h"
#include "store/tsv.h"
#include "vehicles/price_config.h"

namespace orb::cli {
namespace {

template <class Buttons>
int position_of(const Buttons& buttons, const std::string& code) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].enabled && buttons[i].code == code) return static_cast<int>(i) + 1;
    return 0;
}

int refuse(const std::string& text) {
    std::cerr << "Nic z tego... | " << text << '\n';
    return exit_failed;
}

int run_vehicle_price(const env& e, const std::vector<std::string>& args) {
    if (args.size() < 3) return usage("vehicle-price takes MAKE MODEL VERSION [OPTION...]");
    auto ctx = open_run(e, {.reads_only = true});
    if (!ctx) return exit_failed;
    vehicles::price_config cfg(*ctx);
    const int mr = position_of(cfg.makes(), args[0]);
    if (!mr) return refuse("Brak marki " + args[0] + " w katalogu...");
    cfg.choose_make(mr);
    const int md = position_of(cfg.models(), args[1]);
    if (!md) return refuse("Brak modelu " + args[1] + " marki " + args[0] + " w katalogu...");
    cfg.choose_model(md);
    const int wr = position_of(cfg.versions(), args[2]);
    if (!wr) return refuse("Brak wersji " + args[2] + " modelu " + args[1] + " w katalogu...");
    cfg.choose_version(wr);
    for (size_t a = 3; a < args.size(); ++a) {
        bool found = false;
        for (size_t i = 0; i < cfg.options().size() && !found; ++i) {
            const vehicles::option_row& o = cfg.options()[i];
            if (o.kod_wp != args[a]) continue;
            found = true;
            if (!o.is_standard() && !o.chosen()) cfg.toggle(i);
        }
        if (!found) return refuse("Brak opcji " + args[a] + " wersji " + args[2] + "...");
    }
    const vehicles::price_totals& t = cfg.totals();
    std::cout << store::tsv_line({"cena_zakupu", "cena_dealera", "cena_klienta"}) << '\n'
              << store::tsv_line(
                     {fixed_text(t.zakup, 2), fixed_text(t.dealer, 2), fixed_text(t.klient, 2)})
              << '\n';
    ctx->areas.close_all();
    return exit_ok;
}

const command reg{"vehicle-price", "vehicle-price MAKE MODEL VERSION [OPTION...]",
                  "the configurator's net totals in zloty of a version with the options given",
                  run_vehicle_price};

}  // namespace
}  // namespace orb::cli
