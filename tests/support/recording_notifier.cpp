#include "support/recording_notifier.h"

namespace orb::test {

msg_answer recording_notifier::message(const std::string& title, const std::string& text,
                                       msg_icon icon, msg_buttons buttons, int timeout_ms) {
    calls.push_back({"message", title, text, icon, buttons, timeout_ms});
    if (!answers.empty()) {
        msg_answer a = answers.front();
        answers.pop_front();
        return a;
    }
    if (timeout_ms > 0) return msg_answer::timed_out;
    switch (buttons) {
        case msg_buttons::yes_no:
        case msg_buttons::yes_no_cancel:
            return msg_answer::yes;
        case msg_buttons::retry_cancel:
            return msg_answer::retry;
        default:
            return msg_answer::ok;
    }
}

msg_answer recording_notifier::message_detail(const std::string& title, const std::string& text,
                                              const msg_detail& detail, msg_icon icon,
                                              msg_buttons buttons, int timeout_ms) {
    const msg_answer a = message(title, text, icon, buttons, timeout_ms);
    calls.back().detail = detail;
    return a;
}

void recording_notifier::wait(const std::string& text) {
    calls.push_back({"wait", "", text});
    current_wait = text;
}

void recording_notifier::wait_clear() {
    calls.push_back({"wait_clear", "", ""});
    current_wait.clear();
}

void recording_notifier::status(const std::string& text) {
    calls.push_back({"status", "", text});
}

void recording_notifier::progress(const std::string& text) {
    calls.push_back({"progress", "", text});
}

std::vector<recorded> recording_notifier::messages() const {
    std::vector<recorded> out;
    for (const auto& c : calls)
        if (c.kind == "message") out.push_back(c);
    return out;
}

std::vector<std::string> recording_notifier::message_texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.kind == "message") out.push_back(c.text);
    return out;
}

}  // namespace orb::test
