#include "service/history_query.h"

#include "common/codepage.h"
#include "orders/send_zam.h"
#include "service/service_tables.h"
#include "vehicles/sale_checks.h"

namespace orb::service {

namespace {

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
}

}  // namespace

const orders::outgoing_kind& history_query_file() {
    static const orders::outgoing_kind kind{{"S_AHS", {{"VIN", 'C', 20, 0}}, {}}, "ahs"};
    return kind;
}

service_message history_query_message(const std::string& vin) {
    service_message m;
    m.kind = &history_query_file();
    m.vin = vehicles::register_vin(vin);
    m.record = {{"VIN", m.vin}};
    return m;
}

bool known_vin(shell::context& ctx, const std::string& vin) {
    store::table* pjk = vehicles::stock_table(ctx);
    if (!pjk) return false;
    const int order = pjk->order();
    const bool desc = pjk->descending();
    const bool found =
        pjk->set_order(1) && pjk->seek(utf8_pad(vehicles::register_vin(vin), vehicles::vin_width));
    pjk->set_order(order, desc);
    return found;
}

service_outcome send_history_query(shell::context& ctx, const std::string& vin) {
    service_outcome out;
    auto refuse = [&](const std::string& text) {
        say(ctx, title_refused, text, msg_icon::exclamation);
        out.refused = true;
        out.focus = service_focus::vin;
        return out;
    };
    if (std::string t = vin_refusal(vin, vin_length_exact); !t.empty()) return refuse(t);
    if (!known_vin(ctx, vin)) return refuse("Nieznany numer VIN, nie ma sensu pytać...");
    out.sent = send_message(ctx, history_query_message(vin), ctx.clock->now());
    if (!out.sent) {
        say(ctx, orders::transfer_failed_title, text_retry, msg_icon::exclamation);
        return out;
    }
    say(ctx, title_done, "Zapytanie zostało wysłane", msg_icon::information);
    return out;
}

}  // namespace orb::service
