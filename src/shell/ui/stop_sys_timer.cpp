#include "shell/ui/stop_sys_timer.h"

#include <utility>

namespace orb::shell::ui {

stop_sys_timer::stop_sys_timer(orb::shell::context& ctx, std::function<void()> end_program,
                               QObject* parent, int second_ms)
    : stop_sys_timer(ctx, std::move(end_program), ctx.sys_dir, "/", parent, second_ms) {}

stop_sys_timer::stop_sys_timer(orb::shell::context& ctx, std::function<void()> end_program,
                               std::string data_dir, std::string root_dir, QObject* parent,
                               int second_ms)
    : QObject(parent),
      ctx_(ctx),
      end_program_(std::move(end_program)),
      monitor_(std::move(data_dir), std::move(root_dir), ctx.glob_sys),
      timer_(this),
      second_ms_(second_ms > 0 ? second_ms : 1000) {
    connect(&timer_, &QTimer::timeout, this, &stop_sys_timer::check);
    start_check();
}

void stop_sys_timer::start_check() {
    const stop_actions a = monitor_.start();
    if (a.end) {
        closed_ = true;
        if (a.title && ctx_.note)
            ctx_.note->message(*a.title, stop_message_text, msg_icon::stop, msg_buttons::ok,
                               stop_message_timeout_ms);
        // Queued, so that a caller that goes on into the event loop ends
        // there, and one that is inside it ends after this constructor.
        QTimer::singleShot(0, this, [this] {
            if (end_program_) end_program_();
        });
        return;
    }
    timer_.start(stop_idle_interval_s * second_ms_);
}

void stop_sys_timer::check() {
    if (closed_) return;
    apply(monitor_.check(ctx_.clock->now()));
}

void stop_sys_timer::apply(const stop_actions& a) {
    if (a.clear_wait && wait_shown_) {
        ctx_.note->wait_clear();
        wait_shown_ = false;
    }
    if (a.wait) {
        ctx_.note->wait(*a.wait);
        wait_shown_ = true;
    }
    if (a.end) {
        close_and_end(a.title);
        return;
    }
    if (timer_.interval() != a.interval_s * second_ms_) timer_.start(a.interval_s * second_ms_);
}

void stop_sys_timer::close_and_end(const std::optional<std::string>& title) {
    // Closed before the message: a message box runs a nested event loop in
    // which this timer must not fire again.
    closed_ = true;
    timer_.stop();
    if (wait_shown_) {
        ctx_.note->wait_clear();
        wait_shown_ = false;
    }
    if (title)
        ctx_.note->message(*title, stop_message_text, msg_icon::stop, msg_buttons::ok,
                           stop_message_timeout_ms);
    if (end_program_) end_program_();
}

}  // namespace orb::shell::ui
