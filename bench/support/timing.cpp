#include "support/timing.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace orb::bench {

double time_us(const std::function<void()>& f) {
    using clock_type = std::chrono::steady_clock;
    const auto a = clock_type::now();
    f();
    return std::chrono::duration<double, std::micro>(clock_type::now() - a).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t k =
        std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace orb::bench
