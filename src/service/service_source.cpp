#include "service/service_source.h"

#include <nlohmann/json.hpp>

#include "common/dates.h"
#include "service/history_query.h"
#include "vehicles/sale_checks.h"
#include "vehicles/source_fields.h"
#include "vehicles/vin_lookup.h"

namespace orb::service {

namespace {

using json = nlohmann::json;

using namespace vehicles::source_fields;

inspection_kind type_of(const std::string& key, const json& v) {
    const std::string t = text_of(key, v);
    if (t == inspection_type_text(inspection_kind::okresowy)) return inspection_kind::okresowy;
    if (t == inspection_type_text(inspection_kind::blacharsko)) return inspection_kind::blacharsko;
    bad(key, "oczekiwano \"Okresowy\" albo \"Blacharsko-Lakierniczy\"");
}

void apply(service_source& s, const std::string& k, const json& v) {
    inspection_entry& i = s.inspection;
    term_entry& t = s.term;
    const bool insp = s.kind == source_kind::inspection;
    const bool vehicle = s.kind != source_kind::history;
    if (k == "vin") {
        (insp ? i.vin : t.vin) = text_of(k, v);
    } else if (vehicle && k == "marka") {
        (insp ? i.marka : t.marka) = text_of(k, v);
        s.has_marka = true;
    } else if (vehicle && k == "model") {
        (insp ? i.model : t.model) = text_of(k, v);
        s.has_model = true;
    } else if (vehicle && k == "wersja") {
        (insp ? i.wersja : t.wersja) = text_of(k, v);
        s.has_wersja = true;
    } else if (insp && k == "nr_rej_pl") {
        i.nr_rej_pl = text_of(k, v);
        s.has_nr_rej = true;
    } else if (insp && k == "zlec_nr") {
        i.zlec_nr = text_of(k, v);
    } else if (insp && k == "zlec_dt") {
        i.zlec_dt = date_of(k, v);
    } else if (insp && k == "przebieg") {
        i.przebieg = whole_of(k, v, 99999999);
    } else if (insp && k == "typ_przeg") {
        i.typ = type_of(k, v);
    } else if (s.kind == source_kind::assistance && k == "ass_term") {
        t.date = date_of(k, v);
    } else if (s.kind == source_kind::block && k == "gwar_term") {
        t.date = date_of(k, v);
    } else if (s.kind == source_kind::block && k == "powod") {
        t.powod = text_of(k, v);
    } else {
        throw bad_value{"Nieznane pole " + k + "."};
    }
}

}  // namespace

std::optional<source_kind> source_kind_of(std::string_view word) {
    if (word == "inspection") return source_kind::inspection;
    if (word == "assistance") return source_kind::assistance;
    if (word == "block") return source_kind::block;
    if (word == "history") return source_kind::history;
    return std::nullopt;
}

result<service_source> source_from_json(source_kind kind, std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return status::failure("Plik zgłoszenia nie jest poprawnym JSON-em.");
    if (!doc.is_object())
        return status::failure("Plik zgłoszenia musi zawierać jeden obiekt JSON.");
    service_source s;
    s.kind = kind;
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) apply(s, it.key(), it.value());
    } catch (const bad_value& b) {
        return status::failure(b.text);
    }
    return s;
}

service_outcome send_from_source(shell::context& ctx, service_source s) {
    const bool insp = s.kind == source_kind::inspection;
    if (s.kind != source_kind::history) {
        const std::string vin = vehicles::register_vin(insp ? s.inspection.vin : s.term.vin);
        const auto v = vehicles::find_stock_vehicle(ctx, vin);
        if (v && v->vin == vin) {
            std::string& marka = insp ? s.inspection.marka : s.term.marka;
            std::string& model = insp ? s.inspection.model : s.term.model;
            std::string& wersja = insp ? s.inspection.wersja : s.term.wersja;
            if (!s.has_marka) marka = v->marka;
            if (!s.has_model) model = v->model;
            if (!s.has_wersja) wersja = v->wersja;
            if (insp && !s.has_nr_rej) s.inspection.nr_rej_pl = v->nr_rej_pl;
        }
    }
    switch (s.kind) {
        case source_kind::inspection:
            return report_inspection(ctx, s.inspection);
        case source_kind::assistance:
            return send_assistance(ctx, s.term);
        case source_kind::block:
            return send_block(ctx, s.term);
        case source_kind::history:
            break;
    }
    return send_history_query(ctx, s.term.vin);
}

}  // namespace orb::service
