#include "orders/send_zam.h"

namespace orb::orders {

bool send_zam(shell::context& ctx, int num_ewid, const date_time& time_rej) {
    (void)num_ewid;
    (void)time_rej;
    ctx.note->message(transfer_failed_title, not_sent_text, msg_icon::exclamation, msg_buttons::ok,
                      4000);
    return false;
}

}  // namespace orb::orders
