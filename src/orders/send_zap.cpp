#include "orders/send_zap.h"

#include "common/dates.h"
#include "orders/query_file.h"
#include "orders/send_zam.h"

namespace orb::orders {

std::string send_zap(shell::context& ctx, double indeks, const std::string& kod_prod) {
    const date_time moment = ctx.clock->now();
    const bool sent = send_records(ctx, query_file(), moment, query_file_key(indeks),
                                   {query_record(indeks, kod_prod)});
    if (!sent) {
        ctx.note->message(transfer_failed_title, "Spróbuj ponownie...", msg_icon::exclamation,
                          msg_buttons::ok, 4000);
        return "";
    }
    return stamp(moment);
}

}  // namespace orb::orders
