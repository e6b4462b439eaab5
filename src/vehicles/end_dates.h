// The assistance and warranty end dates the vehicle screen proposes: both
// start from yesterday and move its year forward, the assistance by the years
// chosen (1 or 2), the warranty always by 4 years. Day and month stay; a day
// the target year lacks (29 February into a common year) gives the empty date.
#pragma once

#include "common/clock.h"

namespace orb::vehicles {

// Yesterday's date (of today) with its year moved by years; empty when that
// day does not exist in the later year.
date_time years_from_yesterday(const date_time& today, int years);

inline date_time assistance_end(const date_time& today, int assist_typ) {
    return years_from_yesterday(today, assist_typ == 2 ? 2 : 1);
}
inline date_time warranty_end(const date_time& today) {
    return years_from_yesterday(today, 4);
}

}  // namespace orb::vehicles
