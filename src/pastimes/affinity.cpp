#include "pastimes/affinity.h"

#include <cmath>

#include "common/dates.h"
#include "pastimes/biorhythm.h"

namespace orb::pastimes {

double pow_phase(long long a, int t) {
    const double q = static_cast<double>(a) / t;
    return (q - std::trunc(q)) * t;
}

double pow_distance(double w1, double w2, int t) {
    const double half = t / 2.0;
    const double direct = std::fabs(w1 - w2);
    if ((w1 <= half) == (w2 <= half)) return direct;
    auto to_boundary = [&](double w) { return w <= half ? w : t - w; };
    return std::min(direct, to_boundary(w1) + to_boundary(w2));
}

double pow_agreement(double w1, double w2, int t) {
    return 100.0 - pow_distance(w1, w2, t) / (t / 2.0) * 100.0;
}

std::string pow_caption(int cycle_index, double agreement) {
    static const char* const names[3] = {"Cykl fizyczny - ", "Cykl psychiczny - ",
                                         "Cykl intelektualny - "};
    std::string n = std::to_string(std::llround(agreement));
    if (n.size() < 3) n.insert(0, 3 - n.size(), ' ');
    return std::string(names[cycle_index]) + n + " %";
}

int pow_bar_width(double agreement) {
    return static_cast<int>(std::lround(agreement * pow_full_bar / 100.0));
}

std::array<pow_cycle, 3> draw_pow(const date_time& b1, const date_time& b2,
                                  const date_time& today) {
    const long long a1 = days_between(b1, today);
    const long long a2 = days_between(b2, today);
    std::array<pow_cycle, 3> out;
    for (int c = 0; c < 3; ++c) {
        const int t = bio_cycles()[static_cast<size_t>(c)].period;
        const double agreement = pow_agreement(pow_phase(a1, t), pow_phase(a2, t), t);
        out[static_cast<size_t>(c)] = {agreement, pow_caption(c, agreement),
                                       pow_bar_width(agreement)};
    }
    return out;
}

bool pow_dates_ok(const date_time& b1, const date_time& b2, const date_time& today) {
    return day_number(b1) <= day_number(today) && day_number(b2) <= day_number(today);
}

}  // namespace orb::pastimes
