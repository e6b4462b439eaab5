// send-order NUM: sends registered order NUM, its latest registration, as the
// "Wyślij" button does; its messages go to standard error. Exit 0 when the
// order was sent, 1 when it was refused or the upload failed.
#include <charconv>

#include "app/cli/run.h"
#include "orders/latest_registration.h"
#include "orders/send_zam.h"

namespace orb::cli {
namespace {

int run_send_order(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("send-order takes one order number");
    int num = 0;
    const std::string& a = args[0];
    auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), num);
    if (ec != std::errc() || p != a.data() + a.size() || num < 1 || num > 999999)
        return usage("send-order: the order number is 1 to 999999, not " + a);
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    // An order never registered is looked up under the empty moment, so that
    // send_zam gives its own "not found" message.
    const date_time moment = orders::latest_registration(*ctx, num).value_or(date_time{});
    return orders::send_zam(*ctx, num, moment) ? exit_ok : exit_failed;
}

const command reg{"send-order", "send-order NUM",
                  "send registered order NUM (its latest registration) as \"Wyślij\" does",
                  run_send_order};

}  // namespace
}  // namespace orb::cli
