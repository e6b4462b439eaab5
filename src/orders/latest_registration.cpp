#include "orders/latest_registration.h"

#include <cstdio>

#include "orders/order_archive.h"
#include "orders/temp_table.h"

namespace orb::orders {

std::optional<date_time> latest_registration(shell::context& ctx, int num_ewid) {
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    if (!zma) return std::nullopt;
    const int order = zma->order();
    const bool desc = zma->descending();
    const int64_t at = zma->recno();
    // Tag 2 is STR(num_ewid,6)+TTOC(time_rej): walked backwards, the first
    // key with the number's prefix has the newest moment.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%6d", num_ewid);
    std::optional<date_time> found;
    if (zma->set_order(2, true) && zma->seek(prefix)) found = zma->date("TIME_REJ");
    zma->set_order(order, desc);
    if (at > 0) zma->go(at);
    return found;
}

}  // namespace orb::orders
