// Asking for a vehicle's service history ("Wyślij zapytanie"): the ".ahs"
// message S_AHS of one field, the trimmed VIN.
//
// send_history_query: a VIN that is not 17 characters (or holds other
// characters than letters and digits) refuses with its message, a VIN the
// stock POJAZDY does not hold whole with "Nieznany numer VIN, nie ma sensu
// pytać...", each under "Nic z tego..." (4 s) with the cursor to the VIN;
// then the file is sent with the moment of now; a failed upload shows
// "Spróbuj ponownie..." under "Transfer nieudany..." (4 s) and nothing more;
// a sent one "Zapytanie zostało wysłane" under "Gotowe..." (4 s). The
// supplier's answer comes back as a history (histories.h).
#pragma once

#include <string>

#include "service/service_checks.h"
#include "service/service_message.h"
#include "shell/context.h"

namespace orb::service {

// The ".ahs" file: S_AHS (vin C20).
const orders::outgoing_kind& history_query_file();

service_message history_query_message(const std::string& vin);

// True when the stock holds a vehicle of exactly this VIN.
bool known_vin(shell::context& ctx, const std::string& vin);

service_outcome send_history_query(shell::context& ctx, const std::string& vin);

}  // namespace orb::service
