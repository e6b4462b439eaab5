// register-sale SOURCE.json: registers a vehicle release handed over by a
// dealer's management system (the JSON form in vehicles/sale_source.h) as
// "Wyślij zgłoszenie" does: the same checks and messages, the same register
// record and report. Exit 0 when the sale was registered and its report
// reached the server, 1 when it was refused, not stored or not sent (a sale
// registered but not sent stays registered and can be sent again from the
// vehicle screen's list).
#include <filesystem>

#include "app/cli/run.h"
#include "common/atomic_file.h"
#include "vehicles/sale_register.h"
#include "vehicles/sale_source.h"

namespace orb::cli {
namespace {

int run_register_sale(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) return usage("register-sale takes one source file");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    auto refuse = [&](const std::string& text) {
        ctx->note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    };
    auto bytes = read_file(args[0]);
    if (!bytes) return refuse(bytes.message());
    auto entry = vehicles::sale_from_json(*bytes);
    if (!entry) return refuse(args[0] + ": " + entry.message());
    const vehicles::register_outcome r = vehicles::register_sale(*ctx, *entry);
    ctx->areas.close_all();
    return r.registered && r.sent ? exit_ok : exit_failed;
}

const command reg{"register-sale", "register-sale SOURCE.json",
                  "register a vehicle release from a JSON file and send its report, as "
                  "\"Wyślij zgłoszenie\" does",
                  run_register_sale};

}  // namespace
}  // namespace orb::cli
