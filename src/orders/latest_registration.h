// The latest registration of an order number: an order number can be
// registered more than once (each registration is its own ZAM_ARCH record,
// told apart by its moment); sending "order N" means its newest one.
#pragma once

#include <optional>

#include "common/clock.h"
#include "shell/context.h"

namespace orb::orders {

// The registration moment of the newest visible ZAM_ARCH record of
// num_ewid; nullopt when there is none or the archive cannot be opened. The
// archive's current order and record stay as they were.
std::optional<date_time> latest_registration(shell::context& ctx, int num_ewid);

}  // namespace orb::orders
