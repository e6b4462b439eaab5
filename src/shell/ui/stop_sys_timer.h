// The technical-break monitor of a running copy: an invisible object that
// checks the STOP.CEN signal file on a Qt timer (every 30 seconds, every 5
// seconds while a countdown runs) and acts on what shell/stop_monitor.h
// decides: it writes the file, shows or removes the countdown text through
// ctx.note and ends the program through end_program.
//
// Construction runs the start check at once. When the file forbids starting
// (a value of 1 or below, but not 0) the message is shown, no timer starts and
// end_program is called from the event loop (queued), so a caller that goes
// on into exec() ends right there. end_program is called at most once; after
// it the monitor is closed and checks nothing more. Time comes only from
// ctx.clock.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "shell/context.h"
#include "shell/stop_monitor.h"

namespace orb::shell::ui {

class stop_sys_timer : public QObject {
    Q_OBJECT
  public:
    // Watches STOP.CEN (the system code of ctx.glob_sys) in ctx.sys_dir,
    // then in the root folder "/". second_ms is the length of the timer's
    // second (1000; a process test whose clock runs faster shortens it).
    stop_sys_timer(orb::shell::context& ctx, std::function<void()> end_program, QObject* parent,
                   int second_ms = 1000);
    // The same with both folders given (tests use temporary ones); each
    // folder name may end with "/" or not.
    stop_sys_timer(orb::shell::context& ctx, std::function<void()> end_program,
                   std::string data_dir, std::string root_dir, QObject* parent,
                   int second_ms = 1000);

    // One check, as the timer runs it; public so that tests drive the
    // protocol with a fixed clock instead of waiting.
    void check();

    // The timer's interval now (30000 or 5000 ms with 1000 ms seconds) and
    // whether it runs.
    int interval_ms() const { return timer_.interval(); }
    bool running() const { return timer_.isActive(); }
    // True once the monitor decided to end the program.
    bool closed() const { return closed_; }
    const stop_monitor& monitor() const { return monitor_; }

  private:
    void start_check();
    void apply(const stop_actions& a);
    void close_and_end(const std::optional<std::string>& title);

    orb::shell::context& ctx_;
    std::function<void()> end_program_;
    stop_monitor monitor_;
    QTimer timer_;
    int second_ms_;
    bool closed_ = false;
    bool wait_shown_ = false;
};

}  // namespace orb::shell::ui
