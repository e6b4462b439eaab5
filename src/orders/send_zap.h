// The availability query: a question about one catalogue item sent to the
// supplier as a query file (query_file.h: one T_ASK record named by the
// moment of sending, the index as eight digits and the customer number,
// extension ".ask").
#pragma once

#include <string>

#include "shell/context.h"

namespace orb::orders {

// The query's moment as 14 digits (YYYYMMDDhhmmss) when the server stored the
// file; "" otherwise, after "Spróbuj ponownie..." under "Transfer nieudany..."
// (4 s). The moment is the clock's now, taken once.
std::string send_zap(shell::context& ctx, double indeks, const std::string& kod_prod);

}  // namespace orb::orders
