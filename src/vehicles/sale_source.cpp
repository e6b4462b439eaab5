#include "vehicles/sale_source.h"

#include <map>
#include <nlohmann/json.hpp>

#include "common/dates.h"
#include "vehicles/source_fields.h"

namespace orb::vehicles {

namespace {

using json = nlohmann::json;

using namespace source_fields;

consent consent_of(const std::string& key, const json& v) {
    if (v.is_null()) return consent::undetermined;
    if (!v.is_boolean()) bad(key, "oczekiwano true, false albo null");
    return v.get<bool>() ? consent::checked : consent::unchecked;
}

int option_of(const std::string& key, const json& v) {
    if (v.is_string() && (v == "1" || v == "2")) return v == "2" ? 2 : 1;
    if (v.is_number_integer() && (v == 1 || v == 2)) return v.get<int>();
    bad(key, "oczekiwano \"1\" albo \"2\"");
}

void apply(sale_entry& e, const std::string& key, const json& v) {
    using setter = void (*)(sale_entry&, const std::string&, const json&);
    static const std::map<std::string, setter> fields = {
        {"vin", [](sale_entry& e, const std::string& k, const json& v) { e.vin = text_of(k, v); }},
        {"marka", [](sale_entry& e, const std::string& k, const json& v) { e.marka = text_of(k, v); }},
        {"model", [](sale_entry& e, const std::string& k, const json& v) { e.model = text_of(k, v); }},
        {"wersja", [](sale_entry& e, const std::string& k, const json& v) { e.wersja = text_of(k, v); }},
        {"nr_rej_pl", [](sale_entry& e, const std::string& k, const json& v) { e.nr_rej = text_of(k, v); }},
        {"fakt_nr", [](sale_entry& e, const std::string& k, const json& v) { e.fakt_nr = text_of(k, v); }},
        {"fakt_dt", [](sale_entry& e, const std::string& k, const json& v) { e.fakt_dt = date_of(k, v); }},
        {"wyd_dt", [](sale_entry& e, const std::string& k, const json& v) { e.wyd_dt = date_of(k, v); }},
        {"przebieg", [](sale_entry& e, const std::string& k, const json& v) { e.przebieg = whole_of(k, v, 99999999); }},
        {"n_nazwa_1", [](sale_entry& e, const std::string& k, const json& v) { e.n[0] = text_of(k, v); }},
        {"n_nazwa_2", [](sale_entry& e, const std::string& k, const json& v) { e.n[1] = text_of(k, v); }},
        {"n_nazwa_3", [](sale_entry& e, const std::string& k, const json& v) { e.n[2] = text_of(k, v); }},
        {"n_nazwa_4", [](sale_entry& e, const std::string& k, const json& v) { e.n[3] = text_of(k, v); }},
        {"n_nip", [](sale_entry& e, const std::string& k, const json& v) { e.n_nip = text_of(k, v); }},
        {"u_nazwa_1", [](sale_entry& e, const std::string& k, const json& v) { e.u[0] = text_of(k, v); }},
        {"u_nazwa_2", [](sale_entry& e, const std::string& k, const json& v) { e.u[1] = text_of(k, v); }},
        {"u_nazwa_3", [](sale_entry& e, const std::string& k, const json& v) { e.u[2] = text_of(k, v); }},
        {"u_nazwa_4", [](sale_entry& e, const std::string& k, const json& v) { e.u[3] = text_of(k, v); }},
        {"u_nip", [](sale_entry& e, const std::string& k, const json& v) { e.u_nip = text_of(k, v); }},
        {"u_email", [](sale_entry& e, const std::string& k, const json& v) { e.u_email = text_of(k, v); }},
        {"u_telef", [](sale_entry& e, const std::string& k, const json& v) { e.u_telef = text_of(k, v); }},
        {"zgoda_a", [](sale_entry& e, const std::string& k, const json& v) { e.zgoda_a = consent_of(k, v); }},
        {"zgoda_b", [](sale_entry& e, const std::string& k, const json& v) { e.zgoda_b = consent_of(k, v); }},
        {"zgoda_e", [](sale_entry& e, const std::string& k, const json& v) { e.zgoda_e = consent_of(k, v); }},
        {"zgoda_f", [](sale_entry& e, const std::string& k, const json& v) { e.zgoda_f = consent_of(k, v); }},
        {"assist_typ", [](sale_entry& e, const std::string& k, const json& v) { e.assist_typ = option_of(k, v); }},
        {"assist_un", [](sale_entry& e, const std::string& k, const json& v) {
             if (!v.is_boolean()) bad(k, "oczekiwano true albo false");
             e.assist_un = v.get<bool>();
         }},
        {"ass_term", [](sale_entry& e, const std::string& k, const json& v) { e.ass_term = date_of(k, v); }},
        {"gwar_typ", [](sale_entry& e, const std::string& k, const json& v) { e.gwar_typ = option_of(k, v); }},
        {"gwar_term", [](sale_entry& e, const std::string& k, const json& v) { e.gwar_term = date_of(k, v); }},
        {"finans_typ", [](sale_entry& e, const std::string& k, const json& v) {
             const std::string f = text_of(k, v);
             if (f == "L") e.finans = financing::leasing;
             else if (f == "K") e.finans = financing::credit;
             else if (f.empty() || f == " ") e.finans = financing::none;
             else bad(k, "oczekiwano \"L\", \"K\" albo \"\"");
         }},
        {"branza", [](sale_entry& e, const std::string& k, const json& v) { e.branza = text_of(k, v); }},
        {"zrodlo", [](sale_entry& e, const std::string& k, const json& v) { e.zrodlo = static_cast<int>(whole_of(k, v, 99)); }},
    };
    auto it = fields.find(key);
    if (it == fields.end()) throw bad_value{"Nieznane pole " + key + "."};
    it->second(e, key, v);
}

}  // namespace

result<sale_entry> sale_from_json(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return status::failure("Plik zgłoszenia nie jest poprawnym JSON-em.");
    if (!doc.is_object())
        return status::failure("Plik zgłoszenia musi zawierać jeden obiekt JSON.");
    sale_entry e;
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) apply(e, it.key(), it.value());
    } catch (const bad_value& b) {
        return status::failure(b.text);
    }
    return e;
}

}  // namespace orb::vehicles
