// Biorhythm arithmetic: the three cycles, a cycle's offset for a day
// (`uklad`), the elements of the drawing around a day (`draw_bio`) and the
// rule for which dates may be drawn. Pure functions of dates; "today" is
// always passed in.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "common/clock.h"

namespace orb::pastimes {

struct rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const rgb&) const = default;
};

inline constexpr rgb black{0, 0, 0};

struct bio_cycle {
    char letter;       // 'F', 'P', 'I'
    int period;        // days
    const char* name;  // the legend's caption
    rgb colour;        // of its dots
};

// Physical, psychical, intellectual, in that order.
const std::array<bio_cycle, 3>& bio_cycles();

// The period of the cycle with this letter ("F", "P" or "I"); 0 for any other.
int cycle_period(std::string_view letter);

// The vertical offset in pixels of the cycle's point for `day`, for a person
// born on `birth`: -150 * sin(2 pi p / T) with p the whole days from birth to
// day modulo T (the remainder taking the sign of the days). Negative offsets
// lie above the zero line. An unknown letter gives 0.
double uklad(const date_time& birth, const date_time& day, std::string_view letter);

// One element of the drawing, in the drawing's coordinates: a filled black
// rectangle (line, tick) or a filled circle in the box (dot).
struct bio_element {
    enum class kind { line, tick, dot };
    kind what;
    int x, y, w, h;
    rgb colour;
    bool operator==(const bio_element&) const = default;
};

inline constexpr int bio_days_drawn = 50;
inline constexpr int bio_day_index = 20;   // the day looked at is the 20th point
inline constexpr int bio_zero_line = 160;  // below the top of the drawing area
inline constexpr int bio_step = 20;        // pixels between days
inline constexpr int bio_dot_size = 8;

// The elements of the drawing for birth date b and day d in an area whose
// left edge, top and width are given: the zero line first, then for each of
// the 50 days d-19 .. d+30 its three dots (F, P, I) and its tick.
std::vector<bio_element> draw_bio(const date_time& b, const date_time& d, int left, int top,
                                  int width);

// Whether the form redraws for these dates: the birth date after 15 July
// 1410, before 31 December 2099 and not after today; the day after 15 July
// 1410, before 31 December 2099 and not before the birth date.
bool bio_dates_ok(const date_time& birth, const date_time& day, const date_time& today);

}  // namespace orb::pastimes
