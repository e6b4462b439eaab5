#include "vehicles/sale_fields.h"

#include "common/codepage.h"
#include "vehicles/sale_checks.h"

namespace orb::vehicles {

std::string alltrim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

std::string cut(const std::string& s, size_t width) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return utf8_left(std::string_view(s).substr(0, n), width);
}

store::record shared_fields(const sale_entry& e, size_t nip_width, size_t contact_width) {
    return {{"VIN", register_vin(e.vin)},
            {"MARKA", cut(e.marka, 20)},
            {"MODEL", cut(e.model, 40)},
            {"WERSJA", cut(e.wersja, 40)},
            {"NR_REJ_PL", cut(e.nr_rej, 20)},
            {"FAKT_NR", cut(e.fakt_nr, 20)},
            {"FAKT_DT", e.fakt_dt},
            {"WYD_DT", e.wyd_dt},
            {"PRZEBIEG", e.przebieg},
            {"N_NAZWA_1", cut(e.n[0], 50)},
            {"N_NAZWA_2", cut(e.n[1], 50)},
            {"N_NAZWA_3", cut(e.n[2], 50)},
            {"N_NAZWA_4", cut(e.n[3], 50)},
            {"N_NIP", cut(e.n_nip, nip_width)},
            {"U_NAZWA_1", cut(e.u[0], 50)},
            {"U_NAZWA_2", cut(e.u[1], 50)},
            {"U_NAZWA_3", cut(e.u[2], 50)},
            {"U_NAZWA_4", cut(e.u[3], 50)},
            {"U_NIP", cut(e.u_nip, nip_width)},
            {"U_EMAIL", cut(e.u_email, contact_width)},
            {"U_TELEF", cut(e.u_telef, contact_width)}};
}

}  // namespace orb::vehicles
