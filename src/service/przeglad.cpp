#include "service/przeglad.h"

#include "common/dates.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"
#include "service/service_tables.h"
#include "vehicles/report_register.h"
#include "vehicles/sale_checks.h"
#include "vehicles/sale_fields.h"

namespace orb::service {

namespace {

using namespace vehicles::report_register;

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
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

    out.sent = send_and_stamp(ctx, inspection_table, recno, [&](const date_time& moment) {
        return send_message(ctx, inspection_message(e), moment);
    });
    if (closing) closing();
    say(ctx, title_done, "Przegląd został zarejestrowany.", msg_icon::information);
    return out;
}

bool resend_inspection(shell::context& ctx, int64_t recno) {
    const store::table* bsr = unsent(ctx, inspection_table, recno);
    if (!bsr) return false;
    const inspection_entry e = entry_of_register(*bsr);
    if (!send_and_stamp(ctx, inspection_table, recno, [&](const date_time& moment) {
            return send_message(ctx, inspection_message(e), moment);
        }))
        return false;
    say(ctx, title_done, "Zgłoszenie przeglądu pojazdu " + e.vin + " zostało wysłane...",
        msg_icon::information);
    return true;
}

std::vector<inspection_row> registered_inspections(shell::context& ctx) {
    std::vector<inspection_row> rows;
    store::table* bsr = inspection_table(ctx);
    if (!bsr) return rows;
    in_record_order(*bsr, [&] {
        inspection_row s;
        s.recno = bsr->recno();
        s.vin = orders::rtrim(bsr->text("VIN"));
        s.pojazd =
            joined({vehicles::alltrim(bsr->text("MARKA")), vehicles::alltrim(bsr->text("MODEL")),
                    vehicles::alltrim(bsr->text("WERSJA"))});
        s.przebieg = bsr->number("PRZEBIEG");
        s.zlec_nr = orders::rtrim(bsr->text("ZLEC_NR"));
        s.zlec_dt = bsr->date("ZLEC_DT");
        s.time_wys = sent_at(*bsr);
        rows.push_back(std::move(s));
    });
    return rows;
}

}  // namespace orb::service
