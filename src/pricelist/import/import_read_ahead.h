// Reading ahead: a format's reader runs in a second thread while the sink
// takes its units in the calling thread, so that reading and converting the
// next lines overlaps the writing of the last ones.
//
// The sink sees exactly what it would see if the reader called it directly:
// total() before the first unit, the units in file order, every call in the
// calling thread (so the notifier and the error handler stay there). The
// reader works ahead by a bounded number of units. When the sink's unit()
// returns false the reader is stopped at its next unit and no further unit
// is given. The reader thread never outlives the call: it is stopped and
// joined on every way out, and an exception of the reader or the sink
// reaches the caller after it has ended.
#pragma once

#include <cstddef>
#include <string_view>

#include "pricelist/import/import_format.h"

namespace orb::pricelist {

// batch: units handed over at a time; batches: how many may be in flight.
read_outcome read_ahead(const import_format& f, std::string_view data, const read_env& env,
                        item_sink& sink, size_t batch = 512, size_t batches = 4);

}  // namespace orb::pricelist
