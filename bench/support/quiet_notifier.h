// A notifier for the benchmarks that shows nothing: it answers OK (or the
// answer it is given, Yes for an import's questions), counts the messages and keeps the last one's
// text; given the benchmark's name it also writes each to standard error as "NAME: title | text",
// for a run that ends with a message it should not have had.
#pragma once

#include <cstdio>
#include <string>

#include "common/notifier.h"

namespace orb::bench {

class quiet_notifier : public notifier {
  public:
    explicit quiet_notifier(const char* who = nullptr, msg_answer answer = msg_answer::ok)
        : who_(who), answer_(answer) {}
    msg_answer message(const std::string& title, const std::string& text, msg_icon, msg_buttons,
                       int) override {
        if (who_) std::fprintf(stderr, "%s: %s | %s\n", who_, title.c_str(), text.c_str());
        last = text;
        ++messages;
        return answer_;
    }
    void wait(const std::string&) override {}
    void wait_clear() override {}
    void status(const std::string&) override {}
    void progress(const std::string&) override {}
    std::string last;
    int messages = 0;

  private:
    const char* who_;
    msg_answer answer_;
};

}  // namespace orb::bench
