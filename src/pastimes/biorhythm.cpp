#include "pastimes/biorhythm.h"

#include <cmath>
#include <numbers>

#include "common/dates.h"

namespace orb::pastimes {

const std::array<bio_cycle, 3>& bio_cycles() {
    static const std::array<bio_cycle, 3> cycles{{
        {'F', 23, "Cykl fizyczny", {0, 160, 0}},
        {'P', 28, "Cykl psychiczny", {0, 0, 255}},
        {'I', 33, "Cykl intelektualny", {255, 0, 0}},
    }};
    return cycles;
}

int cycle_period(std::string_view letter) {
    if (letter.size() != 1) return 0;
    for (const auto& c : bio_cycles())
        if (c.letter == letter[0]) return c.period;
    return 0;
}

double uklad(const date_time& birth, const date_time& day, std::string_view letter) {
    const int t = cycle_period(letter);
    if (t == 0) return 0;
    const long long a = days_between(birth, day);
    const long long p = a - (a / t) * t;  // integer division cuts toward zero
    return -150.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(p) / t);
}

std::vector<bio_element> draw_bio(const date_time& b, const date_time& d, int left, int top,
                                  int width) {
    using k = bio_element::kind;
    std::vector<bio_element> out;
    out.reserve(1 + bio_days_drawn * 4);
    const int x0 = left;
    const int y0 = top + bio_zero_line;
    out.push_back({k::line, x0, y0, width, 2, black});
    const char letters[3][2] = {"F", "P", "I"};
    for (int i = 1; i <= bio_days_drawn; ++i) {
        const date_time date = add_days(d, i - bio_day_index);
        const int x = x0 + bio_step * i;
        for (size_t c = 0; c < bio_cycles().size(); ++c) {
            const int dy = static_cast<int>(std::lround(uklad(b, date, letters[c])));
            out.push_back({k::dot, x, y0 + dy, bio_dot_size, bio_dot_size, bio_cycles()[c].colour});
        }
        if (i == bio_day_index)
            out.push_back({k::tick, x, y0 - 30, 3, 60, black});
        else
            out.push_back({k::tick, x, y0 - 5, 1, 10, black});
    }
    return out;
}

bool bio_dates_ok(const date_time& birth, const date_time& day, const date_time& today) {
    const long long lo = day_number({1410, 7, 15});
    const long long hi = day_number({2099, 12, 31});
    const long long b = day_number(birth), d = day_number(day), t = day_number(today);
    return b > lo && b < hi && b <= t && d > lo && d < hi && d >= b;
}

}  // namespace orb::pastimes
