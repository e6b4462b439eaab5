// Sending a registered order to the supplier, identified by its number and
// registration moment. It reports its own outcome to the user and answers
// whether the order was sent; an order it could not send stays unsent in the
// archive, from where it can be sent again.
//
// The lines go out as a T_ZMC record file (quantities and prices in whole
// thousandths) through the outgoing record file rule (outgoing_file.h); the
// order is stamped as sent (TIME_WYS, RODZ_WYS "A") only once the server has
// the file. A failed upload is reported under "Transfer nieudany...".
#pragma once

#include <string>

#include "common/clock.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* transfer_failed_title = "Transfer nieudany...";

bool send_zam(shell::context& ctx, int num_ewid, const date_time& time_rej);

// Why a line of this quantity and price, kept with `decimals` decimals (as the
// current order keeps them), could never be sent: the order file carries
// both as whole thousandths in fields of 10 (ILOSC) and 12 (CENA) digits. A
// Polish message naming the limit ("Ilość 12000000.00 nie zmieści się w
// pliku zamówienia: najwyżej 9999999.99."), or "" when both fit.
std::string order_file_refusal(double quantity, double price, int decimals = 3);

}  // namespace orb::orders
