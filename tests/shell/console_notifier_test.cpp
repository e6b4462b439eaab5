#include "shell/console_notifier.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orb::shell {
namespace {

TEST(console_notifier, questions_take_the_yes_option_or_decline) {
    struct c {
        msg_buttons buttons;
        msg_answer with_yes, without;
    };
    const c cases[] = {
        {msg_buttons::ok, msg_answer::ok, msg_answer::ok},
        {msg_buttons::ok_cancel, msg_answer::ok, msg_answer::cancel},
        {msg_buttons::yes_no, msg_answer::yes, msg_answer::no},
        {msg_buttons::yes_no_cancel, msg_answer::yes, msg_answer::cancel},
        {msg_buttons::retry_cancel, msg_answer::cancel, msg_answer::cancel},
    };
    for (const auto& x : cases) {
        std::ostringstream out;
        console_notifier yes(true, out), no(false, out);
        EXPECT_EQ(yes.message("T", "t", msg_icon::question, x.buttons, 4000), x.with_yes);
        EXPECT_EQ(no.message("T", "t", msg_icon::question, x.buttons, 0), x.without);
    }
}

TEST(console_notifier, prints_title_bar_text) {
    std::ostringstream out;
    console_notifier n(false, out);
    n.message("Nic z tego...", "Brak danych", msg_icon::stop, msg_buttons::ok, 0);
    n.wait("Czekaj...");
    n.wait("Czekaj...");
    n.wait_clear();
    n.wait("Czekaj...");
    n.status("");
    n.progress("10%");
    EXPECT_EQ(out.str(), "Nic z tego... | Brak danych\nCzekaj...\nCzekaj...\n10%\n");
}

}  // namespace
}  // namespace orb::shell

namespace orb::shell {
namespace {

TEST(console_notifier, every_line_break_kind_starts_a_new_line) {
    std::ostringstream out;
    console_notifier n(false, out);
    n.message("T", "a\rb\r\nc\nd", msg_icon::none, msg_buttons::ok, 0);
    EXPECT_EQ(out.str(), "T | a\nb\nc\nd\n");
}

}  // namespace
}  // namespace orb::shell
