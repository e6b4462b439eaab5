// The notifier of the command-line program: a message box prints
// "title | text" to its stream (standard error), and the detail of one
// that has it a second line "source | detail"; waiting, status and progress
// texts print as a line of their own. Questions answer without waiting:
// with --yes the positive answer (yes, ok), otherwise no or cancel. A
// retry/cancel box always answers cancel, since retrying without a person
// could loop for ever. A plain OK box answers ok. A quiet notifier (for
// scheduled jobs) shows only failures and warnings (stop and exclamation
// boxes) and no waiting, status or progress text; its answers are the same.
#pragma once

#include <iosfwd>

#include "common/notifier.h"

namespace orb::shell {

class console_notifier : public notifier {
  public:
    explicit console_notifier(bool yes, bool quiet = false);
    console_notifier(bool yes, std::ostream& out, bool quiet = false);

    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override;
    msg_answer message_detail(const std::string& title, const std::string& text,
                              const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                              int timeout_ms) override;
    void wait(const std::string& text) override;
    void wait_clear() override;
    void status(const std::string& text) override;
    void progress(const std::string& text) override;

  private:
    // The answer a box with these buttons gets without a person.
    msg_answer answer_of(msg_buttons buttons) const;

    // Whether a box with this icon is shown.
    bool shows(msg_icon icon) const;

    bool yes_;
    bool quiet_;
    std::ostream& out_;
    std::string last_wait_;
};

}  // namespace orb::shell
