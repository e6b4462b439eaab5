// Timing helpers of the benchmarks: the run time of one call and a
// percentile of many.
#pragma once

#include <functional>
#include <vector>

namespace orb::bench {

// The time f takes to run, in microseconds (steady clock).
double time_us(const std::function<void()>& f);

// A percentile of timings (microseconds); 0 for none.
double percentile(std::vector<double> v, double p);

}  // namespace orb::bench
