#include "vehicles/end_dates.h"

#include "common/dates.h"

namespace orb::vehicles {

date_time years_from_yesterday(const date_time& today, int years) {
    if (today.empty()) return {};
    const date_time y = add_days(date_time{today.year, today.month, today.day}, -1);
    if (!valid_date(y.year + years, y.month, y.day)) return {};
    return date_time{y.year + years, y.month, y.day};
}

}  // namespace orb::vehicles
