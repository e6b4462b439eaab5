// The demo data's number source: a fixed-seed splitmix64 generator, so the
// same seed gives the same demo folder on every machine and compiler (the
// standard library's distributions are not specified bit for bit, this is).
#pragma once

#include <cmath>
#include <cstdint>

namespace orb::cli::demo {

class random_source {
  public:
    explicit random_source(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0).
    uint64_t below(uint64_t n) { return next() % n; }
    // true about once in n draws.
    bool one_in(uint64_t n) { return below(n) == 0; }
    // An amount between lo and hi rounded to the given decimals.
    double amount(double lo, double hi, int decimals) {
        const double unit = std::pow(10.0, decimals);
        const auto steps = static_cast<uint64_t>(std::llround((hi - lo) * unit));
        return std::round(lo * unit + static_cast<double>(below(steps + 1))) / unit;
    }

  private:
    uint64_t state_;
};

}  // namespace orb::cli::demo
