#include "vehicles/sale_register.h"

#include "common/codepage.h"
#include "common/dates.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"
#include "vehicles/report_register.h"
#include "vehicles/sale_fields.h"
#include "vehicles/sale_report.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

using namespace report_register;

std::string yes_no(bool b) {
    return b ? "T" : "N";
}

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
}

const store::value* field(const store::record& r, std::string_view name) {
    for (const auto& f : r)
        if (f.name == name) return &f.v;
    return nullptr;
}
std::string text_of(const store::record& r, std::string_view name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<std::string>(*v) ? orders::rtrim(std::get<std::string>(*v))
                                                        : std::string();
}
double number_of(const store::record& r, std::string_view name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : 0;
}
date_time date_of(const store::record& r, std::string_view name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<date_time>(*v) ? std::get<date_time>(*v) : date_time{};
}

}  // namespace

store::record register_record(const sale_entry& e) {
    store::record r = shared_fields(e, 14, 64);
    const store::record rest = {{"ZGODA_A", yes_no(e.zgoda_a == consent::checked)},
                                {"ZGODA_B", yes_no(e.zgoda_b == consent::checked)},
                                {"ZGODA_E", yes_no(e.zgoda_e == consent::checked)},
                                {"ZGODA_F", yes_no(e.zgoda_f == consent::checked)},
                                {"ASSIST_TYP", std::string(e.assist_typ == 2 ? "2" : "1")},
                                {"ASSIST_UN", yes_no(e.assist_un)},
                                {"ASS_TERM", e.ass_term},
                                {"GWAR_TYP", std::string(e.gwar_typ == 2 ? "2" : "1")},
                                {"GWAR_TERM", e.gwar_term},
                                {"BRANZA", cut(e.branza, 6)},
                                {"ZRODLO", double(e.zrodlo)},
                                {"FINANS_TYP", std::string(e.finans == financing::leasing  ? "L"
                                                           : e.finans == financing::credit ? "K"
                                                                                           : "")}};
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

sale_entry entry_of_register(const store::record& r) {
    auto agreed = [&](const char* f) {
        return text_of(r, f) == "T" ? consent::checked : consent::unchecked;
    };
    sale_entry e;
    e.vin = text_of(r, "VIN");
    e.marka = text_of(r, "MARKA");
    e.model = text_of(r, "MODEL");
    e.wersja = text_of(r, "WERSJA");
    e.nr_rej = text_of(r, "NR_REJ_PL");
    e.fakt_nr = text_of(r, "FAKT_NR");
    e.fakt_dt = date_of(r, "FAKT_DT");
    e.wyd_dt = date_of(r, "WYD_DT");
    e.przebieg = number_of(r, "PRZEBIEG");
    for (int k = 0; k < 4; ++k) {
        e.n[k] = text_of(r, "N_NAZWA_" + std::to_string(k + 1));
        e.u[k] = text_of(r, "U_NAZWA_" + std::to_string(k + 1));
    }
    e.n_nip = text_of(r, "N_NIP");
    e.u_nip = text_of(r, "U_NIP");
    e.u_email = text_of(r, "U_EMAIL");
    e.u_telef = text_of(r, "U_TELEF");
    e.zgoda_a = agreed("ZGODA_A");
    e.zgoda_b = agreed("ZGODA_B");
    e.zgoda_e = agreed("ZGODA_E");
    e.zgoda_f = agreed("ZGODA_F");
    e.assist_typ = text_of(r, "ASSIST_TYP") == "2" ? 2 : 1;
    e.assist_un = text_of(r, "ASSIST_UN") == "T";
    e.ass_term = date_of(r, "ASS_TERM");
    e.gwar_typ = text_of(r, "GWAR_TYP") == "2" ? 2 : 1;
    e.gwar_term = date_of(r, "GWAR_TERM");
    const std::string f = text_of(r, "FINANS_TYP");
    e.finans = f == "L" ? financing::leasing : f == "K" ? financing::credit : financing::none;
    e.branza = text_of(r, "BRANZA");
    e.zrodlo = static_cast<int>(number_of(r, "ZRODLO"));
    return e;
}

register_outcome register_sale(shell::context& ctx, const sale_entry& e,
                               const std::function<void()>& registered) {
    register_outcome out;
    const sale_check c = check_sale(ctx, e);
    if (!c.ok) {
        if (!c.text.empty()) say(ctx, title_refused, c.text, msg_icon::exclamation);
        out.focus = c.focus;
        return out;
    }
    store::table* bsp = register_table(ctx);
    if (!bsp || !bsp->append(register_record(e))) return out;  // the engine has said why
    const int64_t recno = bsp->recno();
    out.registered = true;
    if (registered) registered();

    out.sent = send_and_stamp(ctx, register_table, recno, [&](const date_time& moment) {
        return send_sale_report(ctx, e, moment);
    });
    say(ctx, title_done, "Pojazd został zarejestrowany.", msg_icon::information);
    return out;
}

bool resend_sale(shell::context& ctx, int64_t recno) {
    const store::table* bsp = unsent(ctx, register_table, recno);
    if (!bsp) return false;
    const sale_entry e = entry_of_register(bsp->current());
    if (!send_and_stamp(ctx, register_table, recno,
                        [&](const date_time& moment) { return send_sale_report(ctx, e, moment); }))
        return false;
    say(ctx, title_done, "Zgłoszenie pojazdu " + e.vin + " zostało wysłane...",
        msg_icon::information);
    return true;
}

std::vector<sale_row> registered_sales(shell::context& ctx) {
    std::vector<sale_row> rows;
    store::table* bsp = register_table(ctx);
    if (!bsp) return rows;
    in_record_order(*bsp, [&] {
        sale_row s;
        s.recno = bsp->recno();
        s.vin = orders::rtrim(bsp->text("VIN"));
        s.pojazd = joined({alltrim(bsp->text("MARKA")), alltrim(bsp->text("MODEL")),
                           alltrim(bsp->text("WERSJA"))});
        s.wyd_dt = bsp->date("WYD_DT");
        s.fakt_nr = orders::rtrim(bsp->text("FAKT_NR"));
        s.fakt_dt = bsp->date("FAKT_DT");
        s.time_wys = sent_at(*bsp);
        rows.push_back(std::move(s));
    });
    return rows;
}

}  // namespace orb::vehicles
