// The date rules of the service screen, pure:
//   plus_one_year   "+ 1 rok": yesterday's date one year later (same day and
//                   month); the empty date when that day does not exist
//                   (yesterday was 29 February)
//   block_caption   the warranty caption while a block date is typed:
//                   "ważność do dnia: " + the day before the block date;
//                   "" for the empty date
//   lookup_caption  the warranty caption after a VIN lookup found a vehicle:
//                   "Gwarancja ważna do dnia: " + its warranty end; an empty
//                   end reads "brak danych" in the inspection section and as
//                   the blank date in the other sections
#pragma once

#include <string>

#include "common/clock.h"

namespace orb::service {

date_time plus_one_year(const date_time& today);
std::string block_caption(const date_time& block_date);
std::string lookup_caption(const date_time& gwar_term, bool inspection_section);

}  // namespace orb::service
