// Affinity arithmetic (`draw_pow`): how closely the biorhythm phases of two
// persons agree today, per cycle, as a percentage, a caption and a bar width.
// Pure functions; "today" is passed in.
#pragma once

#include <array>
#include <string>

#include "common/clock.h"

namespace orb::pastimes {

inline constexpr int pow_full_bar = 936;  // pixels of a 100 % bar

// Days into the current cycle of period t at age a days, with fractions:
// (a / t - int(a / t)) * t.
double pow_phase(long long a, int t);

// The distance between two phases around a cycle of period t (0 .. t/2).
double pow_distance(double w1, double w2, int t);

// 100 - distance / (t/2) * 100: 100 for equal phases, 0 for opposite ones.
double pow_agreement(double w1, double w2, int t);

// "Cykl fizyczny - " (or psychiczny, intelektualny for index 1, 2) + the
// agreement rounded to a whole number right-aligned in three characters +
// " %".
std::string pow_caption(int cycle_index, double agreement);

// agreement * 936 / 100, rounded to whole pixels.
int pow_bar_width(double agreement);

struct pow_cycle {
    double agreement;
    std::string caption;
    int bar_width;
};

// The three cycles (physical, psychical, intellectual) for persons born on
// b1 and b2, with their ages in days taken on `today`.
std::array<pow_cycle, 3> draw_pow(const date_time& b1, const date_time& b2, const date_time& today);

// Whether the form recomputes: neither birth date lies after today.
bool pow_dates_ok(const date_time& b1, const date_time& b2, const date_time& today);

}  // namespace orb::pastimes
