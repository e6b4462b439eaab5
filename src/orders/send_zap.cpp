#include "orders/send_zap.h"

#include "common/dates.h"
#include "common/text.h"
#include "orders/outgoing_file.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"

namespace orb::orders {

std::string send_zap(shell::context& ctx, double indeks, const std::string& kod_prod) {
    const date_time moment = ctx.clock->now();
    store::table_def def{
        "T_ASK", {{"KOD_PROD", 'C', 20, 0}, {"INDEKS", 'N', 8, 0}, {"ILOSC", 'N', 8, 0}}, {}};
    store::table* t = recreate_temp(ctx, def, "T_ASK");
    bool sent = false;
    if (t && t->append({{"KOD_PROD", rtrim(kod_prod)}, {"INDEKS", indeks}, {"ILOSC", 1.0}})) {
        sent = send_outgoing(ctx, *t, outgoing_name(ctx, moment, strzero(indeks, 8), ext_query));
    }
    ctx.areas.close("T_ASK");
    if (!sent) {
        ctx.note->message(transfer_failed_title, "Spróbuj ponownie...", msg_icon::exclamation,
                          msg_buttons::ok, 4000);
        return "";
    }
    return stamp(moment);
}

}  // namespace orb::orders
