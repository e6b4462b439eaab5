// A notifier for tests: records every call and answers message boxes from a
// script (first scripted answer first; ok/yes-less default otherwise).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/notifier.h"

namespace orb::test {

struct recorded {
    std::string kind;  // "message", "wait", "wait_clear", "status", "progress"
    std::string title;
    std::string text;
    msg_icon icon = msg_icon::none;
    msg_buttons buttons = msg_buttons::ok;
    int timeout_ms = 0;
    msg_detail detail;  // the cause a message_detail box carried (empty otherwise)
};

class recording_notifier : public notifier {
  public:
    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override;
    msg_answer message_detail(const std::string& title, const std::string& text,
                              const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                              int timeout_ms) override;
    void wait(const std::string& text) override;
    void wait_clear() override;
    void status(const std::string& text) override;
    void progress(const std::string& text) override;

    // Answers for the next message boxes, in order. Without a scripted
    // answer a box answers timed_out when it has a time-out, else ok/yes.
    void answer(msg_answer a) { answers.push_back(a); }

    // Only the message boxes, in order.
    std::vector<recorded> messages() const;
    // The texts of the message boxes.
    std::vector<std::string> message_texts() const;
    // The current waiting text ("" when none).
    std::string current_wait;

    std::vector<recorded> calls;
    std::deque<msg_answer> answers;
};

}  // namespace orb::test
