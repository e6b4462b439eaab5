#include "service/przeglad.h"

#include "common/dates.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"
#include "service/service_tables.h"
#include "vehicles/sale_checks.h"
#include "vehicles/sale_fields.h"

namespace orb::service {

namespace {

constexpr const char* sent_field = "TIME_WYS";

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
}

std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

bool stamp_sent(store::table& bsr, int64_t recno, const date_time& moment) {
    if (!bsr.def().field(sent_field)) return true;  // a register kept before the flag
    return bsr.go(recno) && bsr.replace(sent_field, moment);
}

inspection_entry entry_of_register(const store::table& bsr) {
    inspection_entry e;
    e.vin = orders::rtrim(bsr.text("VIN"));
    e.nr_rej_pl = orders::rtrim(bsr.text("NR_REJ_PL"));
    e.marka = orders::rtrim(bsr.text("MARKA"));
    e.model = orders::rtrim(bsr.text("MODEL"));
    e.wersja = orders::rtrim(bsr.text("WERSJA"));
    e.zlec_nr = orders::rtrim(bsr.text("ZLEC_NR"));
    e.zlec_dt = bsr.date("ZLEC_DT");
    e.przebieg = bsr.number("PRZEBIEG");
    e.typ =
        orders::rtrim(bsr.text("TYP_PRZEG")) == inspection_type_text(inspection_kind::blacharsko)
            ? inspection_kind::blacharsko
            : inspection_kind::okresowy;
    return e;
}

}  // namespace

std::string inspection_type_text(inspection_kind k) {
    return k == inspection_kind::blacharsko ? "Blacharsko-Lakierniczy" : "Okresowy";
}

inspection_check check_inspection(const inspection_entry& e) {
    if (std::string t = vin_refusal(e.vin, vin_length_inspection); !t.empty())
        return {std::move(t), service_focus::vin};
    if (e.zlec_dt.empty() || vehicles::alltrim(e.zlec_nr).empty())
        return {"Określ datę i numer zlecenia...", service_focus::zlec_nr};
    return {};
}

store::record inspection_record(const inspection_entry& e) {
    return {{"VIN", vehicles::register_vin(e.vin)},
            {"NR_REJ_PL", field_text(vehicles::alltrim(e.nr_rej_pl), 20)},
            {"ZLEC_NR", field_text(vehicles::alltrim(e.zlec_nr), 20)},
            {"ZLEC_DT", e.zlec_dt},
            {"MARKA", field_text(e.marka, 20)},
            {"MODEL", field_text(e.model, 40)},
            {"WERSJA", field_text(e.wersja, 40)},
            {"PRZEBIEG", e.przebieg},
            {"TYP_PRZEG", inspection_type_text(e.typ)}};
}

const orders::outgoing_kind& inspection_file() {
    static const orders::outgoing_kind kind{{"S_PGL",
                                             {{"VIN", 'C', 20, 0},
                                              {"NR_REJ_PL", 'C', 20, 0},
                                              {"MARKA", 'C', 20, 0},
                                              {"MODEL", 'C', 40, 0},
                                              {"WERSJA", 'C', 40, 0},
                                              {"ZLEC_NR", 'C', 20, 0},
                                              {"ZLEC_DT", 'D', 8, 0},
                                              {"PRZEBIEG", 'N', 8, 0},
                                              {"TYP_PRZEG", 'C', 100, 0}},
                                             {}},
                                            "pgl"};
    return kind;
}

service_message inspection_message(const inspection_entry& e) {
    service_message m;
    m.kind = &inspection_file();
    m.vin = vehicles::register_vin(e.vin);
    m.record = {{"VIN", m.vin},
                {"NR_REJ_PL", field_text(vehicles::alltrim(e.nr_rej_pl), 20)},
                {"MARKA", field_text(e.marka, 20)},
                {"MODEL", field_text(e.model, 40)},
                {"WERSJA", field_text(e.wersja, 40)},
                {"ZLEC_NR", field_text(vehicles::alltrim(e.zlec_nr), 20)},
                {"ZLEC_DT", e.zlec_dt},
                {"PRZEBIEG", e.przebieg},
                {"TYP_PRZEG", inspection_type_text(e.typ)}};
    return m;
}

service_outcome report_inspection(shell::context& ctx, const inspection_entry& e,
                                  const std::function<void()>& registered,
                                  const std::function<void()>& closing) {
    service_outcome out;
    const inspection_check c = check_inspection(e);
    if (!c.text.empty()) {
        say(ctx, title_refused, c.text, msg_icon::exclamation);
        out.refused = true;
        out.focus = c.focus;
        return out;
    }
    store::table* bsr = inspection_table(ctx);
    if (!bsr || !bsr->append(inspection_record(e))) return out;  // the engine has said why
    const int64_t recno = bsr->recno();
    out.registered = true;
    if (registered) registered();

    const date_time moment = ctx.clock->now();
    out.sent = send_message(ctx, inspection_message(e), moment);
    if (out.sent) {
        bsr = inspection_table(ctx);
        if (bsr) stamp_sent(*bsr, recno, moment);
    } else {
        say(ctx, orders::transfer_failed_title, text_retry, msg_icon::exclamation);
    }
    if (closing) closing();
    say(ctx, title_done, "Przegląd został zarejestrowany.", msg_icon::information);
    return out;
}

bool resend_inspection(shell::context& ctx, int64_t recno) {
    store::table* bsr = inspection_table(ctx);
    if (!bsr) return false;
    if (recno <= 0 || !bsr->go(recno) || bsr->deleted()) {
        say(ctx, title_refused, "Nie znaleziono wskazanego zgłoszenia...", msg_icon::exclamation);
        return false;
    }
    if (bsr->def().field(sent_field)) {
        const date_time sent_at = bsr->date(sent_field);
        if (!sent_at.empty()) {
            say(ctx, title_refused, "Zgłoszenie było już raz wysłane (" + ttoc(sent_at) + ")...",
                msg_icon::exclamation);
            return false;
        }
    }
    const inspection_entry e = entry_of_register(*bsr);
    const date_time moment = ctx.clock->now();
    if (!send_message(ctx, inspection_message(e), moment)) {
        say(ctx, orders::transfer_failed_title, text_retry, msg_icon::exclamation);
        return false;
    }
    bsr = inspection_table(ctx);
    if (bsr) stamp_sent(*bsr, recno, moment);
    say(ctx, title_done, "Zgłoszenie przeglądu pojazdu " + e.vin + " zostało wysłane...",
        msg_icon::information);
    return true;
}

std::vector<inspection_row> registered_inspections(shell::context& ctx) {
    std::vector<inspection_row> rows;
    store::table* bsr = inspection_table(ctx);
    if (!bsr) return rows;
    const int order = bsr->order();
    const bool desc = bsr->descending();
    const int64_t at = bsr->recno();
    bsr->set_order(0);
    const bool has_sent = bsr->def().field(sent_field) != nullptr;
    for (bsr->go_top(); !bsr->eof(); bsr->skip(1)) {
        inspection_row s;
        s.recno = bsr->recno();
        s.vin = orders::rtrim(bsr->text("VIN"));
        s.pojazd =
            joined({vehicles::alltrim(bsr->text("MARKA")), vehicles::alltrim(bsr->text("MODEL")),
                    vehicles::alltrim(bsr->text("WERSJA"))});
        s.przebieg = bsr->number("PRZEBIEG");
        s.zlec_nr = orders::rtrim(bsr->text("ZLEC_NR"));
        s.zlec_dt = bsr->date("ZLEC_DT");
        if (has_sent) s.time_wys = bsr->date(sent_field);
        rows.push_back(std::move(s));
    }
    bsr->set_order(order, desc);
    if (at > 0) bsr->go(at);
    return rows;
}

}  // namespace orb::service
