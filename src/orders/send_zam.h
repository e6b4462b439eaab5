// Sending a registered order to the supplier, identified by its number and
// registration moment. It reports its own outcome to the user and answers
// whether the order was sent; an order it could not send stays unsent in the
// archive, from where it can be sent again.
//
// The lines go out as the order file (order_file.h: quantities and prices in
// whole thousandths) through the outgoing record file rule; the
// order is stamped as sent (TIME_WYS, RODZ_WYS "A") only once the server has
// the file. A failed upload is reported under "Transfer nieudany...".
#pragma once

#include <string>

#include "common/clock.h"
#include "orders/order_file.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* transfer_failed_title = "Transfer nieudany...";

bool send_zam(shell::context& ctx, int num_ewid, const date_time& time_rej);

}  // namespace orb::orders
