// An error sink for the import benchmarks: it resumes after every error,
// counts them and writes the first five to standard error, so a figure
// bought with refused records shows it.
#pragma once

#include <cstdio>

#include "common/error_sink.h"

namespace orb::bench {

struct counting_sink : error_sink {
    int count = 0;
    error_action report(const error_info& e) override {
        if (count++ < 5) std::fprintf(stderr, "error %d: %s\n", e.number, e.message.c_str());
        return error_action::resume;
    }
};

}  // namespace orb::bench
