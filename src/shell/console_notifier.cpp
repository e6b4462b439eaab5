// The command-line program's notifier: everything shown goes to one stream.
#include "shell/console_notifier.h"

#include <iostream>

namespace orb::shell {

namespace {
// Message texts break lines with a carriage return (the error report block
// does), a line feed or both; on a terminal a bare carriage return would
// overwrite the line, so every kind of break becomes a line feed.
std::string lines_for_terminal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
}  // namespace

console_notifier::console_notifier(bool yes, bool quiet)
    : console_notifier(yes, std::cerr, quiet) {}

console_notifier::console_notifier(bool yes, std::ostream& out, bool quiet)
    : yes_(yes), quiet_(quiet), out_(out) {}

bool console_notifier::shows(msg_icon icon) const {
    return !quiet_ || icon == msg_icon::stop || icon == msg_icon::exclamation;
}

msg_answer console_notifier::message(const std::string& title, const std::string& text,
                                     msg_icon icon, msg_buttons buttons, int) {
    if (shows(icon)) out_ << title << " | " << lines_for_terminal(text) << std::endl;
    return answer_of(buttons);
}

msg_answer console_notifier::answer_of(msg_buttons buttons) const {
    switch (buttons) {
        case msg_buttons::ok:
            return msg_answer::ok;
        case msg_buttons::ok_cancel:
            return yes_ ? msg_answer::ok : msg_answer::cancel;
        case msg_buttons::yes_no:
            return yes_ ? msg_answer::yes : msg_answer::no;
        case msg_buttons::yes_no_cancel:
            return yes_ ? msg_answer::yes : msg_answer::cancel;
        case msg_buttons::retry_cancel:
            return msg_answer::cancel;
    }
    return msg_answer::cancel;
}

msg_answer console_notifier::message_detail(const std::string& title, const std::string& text,
                                            const msg_detail& detail, msg_icon icon,
                                            msg_buttons buttons, int timeout_ms) {
    if (detail.text.empty()) return message(title, text, icon, buttons, timeout_ms);
    if (!shows(icon)) return answer_of(buttons);
    out_ << title << " | " << lines_for_terminal(text) << "\n"
         << (detail.source.empty() ? std::string("?") : detail.source) << " | "
         << lines_for_terminal(detail.text) << std::endl;
    return answer_of(buttons);
}

void console_notifier::wait(const std::string& text) {
    // A waiting text repeated unchanged is shown once.
    if (quiet_ || text == last_wait_) return;
    last_wait_ = text;
    out_ << text << std::endl;
}

void console_notifier::wait_clear() {
    last_wait_.clear();
}

void console_notifier::status(const std::string& text) {
    if (!quiet_ && !text.empty()) out_ << text << std::endl;
}

void console_notifier::progress(const std::string& text) {
    if (!quiet_ && !text.empty()) out_ << text << std::endl;
}

}  // namespace orb::shell
