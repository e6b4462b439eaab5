// The only source of "now" in the program: the run context holds a clock, so
// tests fix today's date and time.
#pragma once

#include <chrono>
#include <memory>

namespace orb {

// A local calendar date and time of day. All fields zero = empty date.
struct date_time {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    bool empty() const { return year == 0 && month == 0 && day == 0; }
    auto operator<=>(const date_time&) const = default;
};

class clock_source {
  public:
    virtual ~clock_source() = default;
    // The local date and time now.
    virtual date_time now() const = 0;
    // Today's date, its time of day zero.
    date_time today() const {
        date_time t = now();
        t.hour = t.minute = t.second = 0;
        return t;
    }
    // Milliseconds since an arbitrary start, for intervals; never goes back.
    virtual long long monotonic_ms() const = 0;
};

// The machine's clock.
std::unique_ptr<clock_source> make_system_clock();

// A clock that shows a fixed time until moved; for tests.
class fixed_clock : public clock_source {
  public:
    explicit fixed_clock(date_time t) : now_(t) {}
    date_time now() const override { return now_; }
    long long monotonic_ms() const override { return mono_ms_; }
    void set(date_time t) { now_ = t; }
    // Moves both the wall clock (seconds, normalised) and the monotonic clock.
    void advance_seconds(long long s);

  private:
    date_time now_;
    long long mono_ms_ = 0;
};

}  // namespace orb
