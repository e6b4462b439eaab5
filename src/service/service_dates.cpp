#include "service/service_dates.h"

#include "common/dates.h"

namespace orb::service {

date_time plus_one_year(const date_time& today) {
    if (today.empty()) return {};
    const date_time y = add_days(today, -1);
    if (!valid_date(y.year + 1, y.month, y.day)) return {};
    return date_time{y.year + 1, y.month, y.day};
}

std::string block_caption(const date_time& block_date) {
    if (block_date.empty()) return {};
    return "ważność do dnia: " + dtoc(add_days(block_date, -1));
}

std::string lookup_caption(const date_time& gwar_term, bool inspection_section) {
    const std::string shown =
        gwar_term.empty() && inspection_section ? std::string("brak danych") : dtoc(gwar_term);
    return "Gwarancja ważna do dnia: " + shown;
}

}  // namespace orb::service
