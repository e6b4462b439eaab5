// Sending a registered order to the supplier, identified by its number and
// registration moment. It reports its own outcome to the user and answers
// whether the order was sent; an order it could not send stays unsent in the
// archive, from where it can be sent again.
//
// Until the transfer of orders is in place it sends nothing: it reports
// "Zamówienie nie zostało wysłane..." under the title "Transfer nieudany..."
// (4 s), marks nothing sent and answers false.
#pragma once

#include "common/clock.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* transfer_failed_title = "Transfer nieudany...";
inline constexpr const char* not_sent_text = "Zamówienie nie zostało wysłane...";

bool send_zam(shell::context& ctx, int num_ewid, const date_time& time_rej);

}  // namespace orb::orders
