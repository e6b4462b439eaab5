// The demo's vehicles: the supplier's vehicle stock POJAZDY (free vehicles,
// vehicles sold to this dealer and to others, of a few fictional makes),
// the customer sources ZRODLA and the dealer's register of sales BAZA_SPS
// (sales of stock vehicles sold to this dealer, most of them reported, a few
// whose report did not reach the server). The same seed always gives the
// same records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/value.h"

namespace orb::cli::demo {

inline constexpr size_t demo_vehicle_count = 400;

struct vehicle_data {
    std::vector<store::record> pojazdy;
    std::vector<store::record> zrodla;
    std::vector<store::record> baza_sps;
};

vehicle_data make_vehicles(size_t count, uint64_t seed);

}  // namespace orb::cli::demo
