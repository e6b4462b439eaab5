#include "common/clock.h"

#include <ctime>

namespace orb {

namespace {
class system_clock_source : public clock_source {
public:
    date_time now() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
    long long monotonic_ms() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};
}  // namespace

std::unique_ptr<clock_source> make_system_clock() { return std::make_unique<system_clock_source>(); }

void fixed_clock::advance_seconds(long long s) {
    mono_ms_ += s * 1000;
    std::tm tm{};
    tm.tm_year = now_.year - 1900;
    tm.tm_mon = now_.month - 1;
    tm.tm_mday = now_.day;
    tm.tm_hour = now_.hour;
    tm.tm_min = now_.minute;
    tm.tm_sec = static_cast<int>(now_.second + s);
    tm.tm_isdst = 0;
    timegm(&tm);  // normalises the fields in place, without time-zone effects
    now_ = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace orb
