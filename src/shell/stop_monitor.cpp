#include "shell/stop_monitor.h"

#include <cmath>

#include "common/codepage.h"
#include "common/dates.h"

namespace orb::shell {

namespace {

long long seconds_of(const date_time& t) {
    return day_number(t) * 86400 + seconds_since_midnight(t);
}

std::string right_aligned(long long n, size_t width) {
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

}  // namespace

std::string stop_wait_text(long long seconds_left) {
    const long long minutes = std::llround(static_cast<double>(seconds_left) / 60.0);
    return "Krótka przerwa techniczna, wyjdź z programu...  (pozostało minut: " +
           std::to_string(minutes) + ")   " + right_aligned(seconds_left, 8);
}

stop_actions stop_start_decision(const stop_file_state& file) {
    stop_actions a;
    if (file.found == stop_file_state::kind::readable && file.value < 2 && file.value != 0) {
        a.title = stop_title_start;
        a.end = true;
    }
    return a;
}

stop_actions stop_check_decision(stop_state& state, const stop_file_state& file,
                                 const date_time& now) {
    stop_actions a;
    const bool counting = !state.deadline.empty();
    a.interval_s = counting ? stop_countdown_interval_s : stop_idle_interval_s;

    if (file.found == stop_file_state::kind::absent) {
        state.deadline = {};
        a.interval_s = stop_idle_interval_s;
        a.clear_wait = true;
        return a;
    }
    if (file.found == stop_file_state::kind::unreadable) return a;

    const int v = file.value;
    state.last_value = v;
    if (v < 0) {
        a.title = stop_title_check;
        a.end = true;
    } else if (v == 0) {
        a.write = stop_two_chars(stop_default_delay_min);
    } else if (v < 99 && !counting) {
        state.deadline = add_seconds(now, static_cast<long long>(v) * 60);
        a.interval_s = stop_countdown_interval_s;
    } else if (counting && now >= state.deadline) {
        a.write = stop_two_chars(-1);
        a.end = true;
    } else if (counting) {
        const long long left = seconds_of(state.deadline) - seconds_of(now);
        a.wait = stop_wait_text(left);
        a.interval_s = stop_countdown_interval_s;
        const long long minutes = std::llround(static_cast<double>(left) / 60.0);
        if (minutes >= 1 && minutes <= 98 && minutes != v)
            a.write = stop_two_chars(static_cast<int>(minutes));
    }
    return a;
}

stop_monitor::stop_monitor(std::string data_dir, std::string root_dir, std::string code)
    : data_dir_(std::move(data_dir)), root_dir_(std::move(root_dir)), code_(upper(code)) {}

stop_actions stop_monitor::start() const {
    return stop_start_decision(find_stop_file(data_dir_, root_dir_, code_));
}

stop_actions stop_monitor::check(const date_time& now) {
    const stop_file_state file = find_stop_file(data_dir_, root_dir_, code_);
    stop_actions a = stop_check_decision(state_, file, now);
    if (a.write) write_stop_chars(file.path, *a.write);
    return a;
}

}  // namespace orb::shell
