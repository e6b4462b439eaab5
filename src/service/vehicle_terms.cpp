#include "service/vehicle_terms.h"

#include "common/codepage.h"
#include "common/dates.h"
#include "orders/send_zam.h"
#include "service/service_tables.h"
#include "store/catalogue.h"
#include "vehicles/sale_checks.h"
#include "vehicles/sale_fields.h"

namespace orb::service {

namespace {

// The texts and targets that tell the two kinds apart.
struct term_kind {
    const char* date_missing;
    const char* question;  // + VIN padded to 20 + join + date
    const char* join;
    const char* register_field;
    service_message (*message)(const term_entry&);
};

const term_kind assistance_kind{"Określ nowy termin ważności assistance pojazdu...",
                                "Potwierdzasz przedłużenie Assistance dla pojazdu: ", " do dnia: ",
                                "ASS_TERM", assistance_message};
const term_kind block_kind{
    "Określ termin blokady gwarancji pojazdu...",
    "Potwierdzasz zablokowanie gwarancji dla pojazdu: ", " w dniu: ", "GWAR_TERM", block_message};

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
}

std::vector<store::field_def> vehicle_fields(const char* date_field) {
    return {{"VIN", 'C', 20, 0},
            {"MARKA", 'C', 20, 0},
            {"MODEL", 'C', 40, 0},
            {"WERSJA", 'C', 40, 0},
            {date_field, 'D', 8, 0}};
}

service_message vehicle_message(const term_entry& e, const orders::outgoing_kind& kind,
                                const char* date_field) {
    service_message m;
    m.kind = &kind;
    m.vin = vehicles::register_vin(e.vin);
    m.record = {{"VIN", m.vin},
                {"MARKA", field_text(e.marka, 20)},
                {"MODEL", field_text(e.model, 40)},
                {"WERSJA", field_text(e.wersja, 40)},
                {date_field, e.date}};
    return m;
}

// Writes the date into the vehicle's sales record, adding the record when
// the register lacks the vehicle; false when the engine refused (it has said
// why).
bool write_term(shell::context& ctx, const term_entry& e, const char* field) {
    store::table* bsp = vehicles::register_table(ctx);
    if (!bsp) return false;
    const std::string vin = vehicles::register_vin(e.vin);
    const int order = bsp->order();
    const bool desc = bsp->descending();
    const bool found = bsp->set_order(1) && bsp->seek(utf8_pad(vin, vehicles::vin_width));
    bool ok;
    if (found) {
        ok = bsp->replace(field, e.date);
    } else {
        ok = bsp->append({{"VIN", vin},
                          {"MARKA", field_text(e.marka, 20)},
                          {"MODEL", field_text(e.model, 40)},
                          {"WERSJA", field_text(e.wersja, 40)},
                          {field, e.date}});
    }
    bsp->set_order(order, desc);
    return ok;
}

service_outcome send_term(shell::context& ctx, const term_entry& e, const term_kind& k) {
    service_outcome out;
    auto refuse = [&](const std::string& text, service_focus focus) {
        say(ctx, title_refused, text, msg_icon::exclamation);
        out.refused = true;
        out.focus = focus;
        return out;
    };
    if (std::string t = vin_refusal(e.vin, vin_length_exact); !t.empty())
        return refuse(t, service_focus::vin);
    if (e.date.empty()) return refuse(k.date_missing, service_focus::date);
    const std::string vin = vehicles::register_vin(e.vin);
    const msg_answer a = ctx.note->message(
        title_ask, k.question + utf8_pad(vin, vehicles::vin_width) + k.join + dtoc(e.date),
        msg_icon::question, msg_buttons::yes_no, 0);
    if (a != msg_answer::yes) {
        out.refused = true;
        return out;
    }
    if (!write_term(ctx, e, k.register_field)) return out;
    out.registered = true;
    out.sent = send_message(ctx, k.message(e), ctx.clock->now());
    if (!out.sent) {
        say(ctx, orders::transfer_failed_title, text_retry, msg_icon::exclamation);
        return out;
    }
    say(ctx, title_done, "Informacja została wysłana", msg_icon::information);
    return out;
}

}  // namespace

const orders::outgoing_kind& assistance_file() {
    static const orders::outgoing_kind kind{{"S_ASS", vehicle_fields("ASS_TERM"), {}}, "ass"};
    return kind;
}

const orders::outgoing_kind& block_file() {
    static const orders::outgoing_kind kind = [] {
        std::vector<store::field_def> f = vehicle_fields("GWAR_TERM");
        f.push_back({"POWOD", 'C', 100, 0});
        return orders::outgoing_kind{{"S_GWR", f, {}}, "gwr"};
    }();
    return kind;
}

service_message assistance_message(const term_entry& e) {
    return vehicle_message(e, assistance_file(), "ASS_TERM");
}

service_message block_message(const term_entry& e) {
    service_message m = vehicle_message(e, block_file(), "GWAR_TERM");
    m.record.push_back({"POWOD", field_text(vehicles::alltrim(e.powod), 100)});
    return m;
}

service_outcome send_assistance(shell::context& ctx, const term_entry& e) {
    return send_term(ctx, e, assistance_kind);
}

service_outcome send_block(shell::context& ctx, const term_entry& e) {
    return send_term(ctx, e, block_kind);
}

}  // namespace orb::service
