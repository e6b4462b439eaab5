// Decisions of the technical-break monitor. A pure function of the signal
// file's state, the copy's own deadline and the time: it says what to write
// into the file, which message or countdown text to show, whether the
// program ends, and the next check interval. stop_monitor adds the file
// access around it; shell/ui/stop_sys_timer drives it on a timer.
#pragma once

#include <optional>
#include <string>

#include "common/clock.h"
#include "shell/stop_signal_file.h"

namespace orb::shell {

inline constexpr int stop_idle_interval_s = 30;
inline constexpr int stop_countdown_interval_s = 5;
inline constexpr int stop_default_delay_min = 20;

inline constexpr const char* stop_message_text =
    "Przepraszam ale spróbuj ponownie za kilka minut...";
inline constexpr const char* stop_title_start = "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.1)";
inline constexpr const char* stop_title_check = "TRWA KRÓTKA PRZERWA TECHNICZNA (kod.3)";
inline constexpr int stop_message_timeout_ms = 5000;

// What one decision asks for, in this order: write, texts, message, end.
struct stop_actions {
    std::optional<std::string> write;  // two characters for the file's start
    bool clear_wait = false;           // remove the countdown text if shown
    std::optional<std::string> wait;   // show this countdown text
    std::optional<std::string> title;  // a message box (text stop_message_text)
    bool end = false;                  // close the monitor and end the program
    int interval_s = stop_idle_interval_s;
};

// The copy's own countdown: the deadline is empty while none runs.
struct stop_state {
    date_time deadline;
    int last_value = 0;  // the value last read
};

// The start check: ends the program with the (kod.1) message when a readable
// file holds a value below 2 other than 0. Otherwise nothing.
stop_actions stop_start_decision(const stop_file_state& file);

// One periodic check. Updates state (deadline, last value) and returns what
// to do. An unreadable file changes nothing: the state stays and the
// interval stays that of the state.
stop_actions stop_check_decision(stop_state& state, const stop_file_state& file,
                                 const date_time& now);

// The countdown text for the seconds left.
std::string stop_wait_text(long long seconds_left);

// The monitor of one copy: the two folders, the system code and the state.
class stop_monitor {
public:
    // code is the system code ("CEN"), upper-cased for the file name.
    stop_monitor(std::string data_dir, std::string root_dir, std::string code);

    // The start check (reads the file, writes nothing).
    stop_actions start() const;
    // One check at `now`: finds and reads the file, decides and performs the
    // decision's write on the file found. The returned actions still carry
    // the write (already done) for the caller's information.
    stop_actions check(const date_time& now);

    const stop_state& state() const { return state_; }
    std::string file_name() const { return "STOP." + code_; }

private:
    std::string data_dir_, root_dir_, code_;
    stop_state state_;
};

}  // namespace orb::shell
