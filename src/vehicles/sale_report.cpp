#include "vehicles/sale_report.h"

#include <cstdio>

#include "common/codepage.h"
#include "common/text.h"
#include "orders/outgoing_file.h"
#include "vehicles/sale_checks.h"
#include "vehicles/sale_fields.h"

namespace orb::vehicles {

namespace {

std::string consent_letter(consent c) {
    return c == consent::checked ? "T" : c == consent::unchecked ? "N" : "";
}

// str(code, 3): right-aligned in three characters ("  7", "  0").
std::string source_text(int code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", code);
    return buf;
}

std::string finance_letter(financing f) {
    return f == financing::leasing ? "L" : f == financing::credit ? "K" : "";
}

}  // namespace

const orders::outgoing_kind& sale_report_file() {
    static const orders::outgoing_kind kind{
        {"S_WYD",
         {{"VIN", 'C', 20, 0},       {"MARKA", 'C', 20, 0},     {"MODEL", 'C', 40, 0},
          {"WERSJA", 'C', 40, 0},    {"NR_REJ_PL", 'C', 20, 0}, {"FAKT_NR", 'C', 20, 0},
          {"FAKT_DT", 'D', 8, 0},    {"WYD_DT", 'D', 8, 0},     {"PRZEBIEG", 'N', 8, 0},
          {"N_NAZWA_1", 'C', 50, 0}, {"N_NAZWA_2", 'C', 50, 0}, {"N_NAZWA_3", 'C', 50, 0},
          {"N_NAZWA_4", 'C', 50, 0}, {"N_NIP", 'C', 15, 0},     {"U_NAZWA_1", 'C', 50, 0},
          {"U_NAZWA_2", 'C', 50, 0}, {"U_NAZWA_3", 'C', 50, 0}, {"U_NAZWA_4", 'C', 50, 0},
          {"U_NIP", 'C', 15, 0},     {"U_EMAIL", 'C', 100, 0},  {"U_TELEF", 'C', 100, 0},
          {"ZGODA_A", 'C', 1, 0},    {"ZGODA_B", 'C', 1, 0},    {"ZGODA_E", 'C', 1, 0},
          {"ZGODA_F", 'C', 1, 0},    {"ASSIST_TYP", 'C', 1, 0}, {"ASSIST_UN", 'C', 1, 0},
          {"ASS_TERM", 'D', 8, 0},   {"GWAR_TYP", 'C', 1, 0},   {"GWAR_TERM", 'D', 8, 0},
          {"FINANS_TYP", 'C', 1, 0}, {"BRANZA", 'C', 100, 0},   {"ZRODLO", 'C', 100, 0}},
         {}},
        "wyd"};
    return kind;
}

const store::table_def& s_wyd_def() {
    return sale_report_file().def;
}

store::record report_record(const sale_entry& e) {
    store::record r = shared_fields(e, 15, 100);
    const store::record rest = {{"ZGODA_A", consent_letter(e.zgoda_a)},
                                {"ZGODA_B", consent_letter(e.zgoda_b)},
                                {"ZGODA_E", consent_letter(e.zgoda_e)},
                                {"ZGODA_F", consent_letter(e.zgoda_f)},
                                {"ASSIST_TYP", std::string(e.assist_typ == 2 ? "2" : "1")},
                                {"ASSIST_UN", std::string(e.assist_un ? "U" : " ")},
                                {"ASS_TERM", e.ass_term},
                                {"GWAR_TYP", std::string(e.gwar_typ == 2 ? "2" : "1")},
                                {"GWAR_TERM", e.gwar_term},
                                {"FINANS_TYP", finance_letter(e.finans)},
                                {"BRANZA", cut(e.branza, 100)},
                                {"ZRODLO", source_text(e.zrodlo)}};
    r.insert(r.end(), rest.begin(), rest.end());
    return r;
}

std::string report_key(const std::string& vin) {
    const std::string v = register_vin(vin);
    const size_t len = utf8_length(v);
    return len > 6 ? utf8_substr(v, len - 6) : v;
}

std::string report_name(const shell::context& ctx, const date_time& moment,
                        const std::string& vin) {
    return orders::outgoing_name(ctx, moment, report_key(vin), sale_report_file().ext);
}

bool send_sale_report(shell::context& ctx, const sale_entry& e, const date_time& moment) {
    return orders::send_records(ctx, sale_report_file(), moment, report_key(e.vin),
                                {report_record(e)});
}

}  // namespace orb::vehicles
