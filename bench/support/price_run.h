// The run context of the price-list benchmarks: a data folder's settings at
// their defaults, a notifier that shows nothing, a fixed clock and an error
// sink that only counts.
#pragma once

#include <memory>
#include <string>

#include "common/error_sink.h"
#include "shell/context.h"
#include "support/quiet_notifier.h"

namespace orb::bench {

struct price_run {
    quiet_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 2, 9, 0, 0}};
    shell::context ctx;
    explicit price_run(const std::string& dir);
};

}  // namespace orb::bench
