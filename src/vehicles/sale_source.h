// A release report handed over by a dealer's management system: one JSON
// object whose keys are the report's field names in lower case (vin ..
// zrodlo). Texts are strings; fakt_dt, wyd_dt, ass_term and gwar_term dates
// "YYYY.MM.DD" ("" for an empty date); przebieg a whole number 0..99999999;
// zrodlo a whole number 0..99; zgoda_a .. zgoda_f true, false or null
// (undetermined); assist_un true or false; assist_typ and gwar_typ "1" or
// "2" (or the numbers); finans_typ "L", "K" or "". A key left out takes the
// screen's starting value (consent A checked, the others undetermined,
// options 1, empty texts and dates, 0).
//
// Refused, with a message naming the key: text that is not JSON or not an
// object, an unknown key, a value of the wrong kind, a date that is not a
// real day in that form, a number out of its range or with decimals.
#pragma once

#include <string_view>

#include "common/result.h"
#include "vehicles/sale_entry.h"

namespace orb::vehicles {

result<sale_entry> sale_from_json(std::string_view text);

}  // namespace orb::vehicles
