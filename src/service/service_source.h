// A service message handed over by a workshop's management system: one JSON
// object whose keys are the sent record's field names in lower case.
//   inspection  vin, nr_rej_pl, marka, model, wersja, zlec_nr, zlec_dt,
//               przebieg, typ_przeg ("Okresowy", the default, or
//               "Blacharsko-Lakierniczy")
//   assistance  vin, marka, model, wersja, ass_term
//   block       vin, marka, model, wersja, gwar_term, powod
//   history     vin
// Texts are strings; dates "YYYY.MM.DD" ("" for none); przebieg a whole
// number 0..99999999. Refused, with a message naming the key: text that is
// not JSON or not one object, an unknown key, a value of the wrong kind, a
// date that is not a real day in that form, a number out of its range.
//
// send_from_source runs the kind's send as its section's button does (the
// same checks, question, messages, register writes and file). Make, model,
// version (and, for an inspection, the registration number) left out are
// taken from the stock's vehicle of exactly that VIN, as the screen's
// lookup fills them; given ones are sent as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "service/przeglad.h"
#include "service/vehicle_terms.h"
#include "shell/context.h"

namespace orb::service {

enum class source_kind { inspection, assistance, block, history };

std::optional<source_kind> source_kind_of(std::string_view word);

struct service_source {
    source_kind kind = source_kind::history;
    inspection_entry inspection;  // kind inspection
    term_entry term;              // assistance and block; term.vin for history
    bool has_marka = false, has_model = false, has_wersja = false, has_nr_rej = false;
};

result<service_source> source_from_json(source_kind kind, std::string_view text);

service_outcome send_from_source(shell::context& ctx, service_source s);

}  // namespace orb::service
