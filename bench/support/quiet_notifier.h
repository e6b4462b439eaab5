// A notifier for the benchmarks that shows nothing: it answers OK, counts
// the messages and keeps the last one's text; given the benchmark's name it
// also writes each to standard error as "NAME: title | text", for a run that
// ends with a message it should not have had.
#pragma once

#include <cstdio>
#include <string>

#include "common/notifier.h"

namespace orb::bench {

class quiet_notifier : public notifier {
  public:
    explicit quiet_notifier(const char* who = nullptr) : who_(who) {}
    msg_answer message(const std::string& title, const std::string& text, msg_icon, msg_buttons,
                       int) override {
        if (who_) std::fprintf(stderr, "%s: %s | %s\n", who_, title.c_str(), text.c_str());
        last = text;
        ++messages;
        return msg_answer::ok;
    }
    void wait(const std::string&) override {}
    void wait_clear() override {}
    void status(const std::string&) override {}
    void progress(const std::string&) override {}
    std::string last;
    int messages = 0;

  private:
    const char* who_;
};

}  // namespace orb::bench
