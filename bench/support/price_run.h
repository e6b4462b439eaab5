// The run context of the price-list benchmarks: a data folder's settings at
// their defaults, a notifier that shows nothing, a fixed clock and an error
// sink that only counts.
#pragma once

#include <memory>
#include <string>

#include "common/error_sink.h"
#include "common/notifier.h"
#include "shell/context.h"

namespace orb::bench {

class quiet_notifier : public notifier {
  public:
    msg_answer message(const std::string&, const std::string& text, msg_icon, msg_buttons,
                       int) override {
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
};

struct price_run {
    quiet_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 2, 9, 0, 0}};
    shell::context ctx;
    explicit price_run(const std::string& dir);
};

}  // namespace orb::bench
