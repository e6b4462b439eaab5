// What the operations show the user: message boxes, questions, waiting texts,
// status-bar texts and progress labels all go through this one interface.
// Implementations: Qt (shell/ui), console (CLI) and recording (tests).
#pragma once

#include <string>

namespace orb {

enum class msg_icon { none, information, exclamation, question, stop };
enum class msg_buttons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel };
enum class msg_answer { ok, cancel, yes, no, retry, timed_out };

// The cause behind a message: what part of the system it comes from ("ftp")
// and what it says.
struct msg_detail {
    std::string source;
    std::string text;
};

class notifier {
  public:
    virtual ~notifier() = default;
    // A message box; blocks until answered or until timeout_ms passes
    // (0 = no time-out). A box that times out answers msg_answer::timed_out.
    virtual msg_answer message(const std::string& title, const std::string& text,
                               msg_icon icon = msg_icon::none,
                               msg_buttons buttons = msg_buttons::ok, int timeout_ms = 0) = 0;
    // A message box that carries the cause of what it reports: the desktop
    // program shows it as the box's detail text, the command line as a line
    // of its own "source | text" under the message. A notifier without a way
    // of its own shows the detail as the last line of the text.
    virtual msg_answer message_detail(const std::string& title, const std::string& text,
                                      const msg_detail& detail, msg_icon icon = msg_icon::none,
                                      msg_buttons buttons = msg_buttons::ok, int timeout_ms = 0) {
        return message(title, detail.text.empty() ? text : text + "\n" + detail.text, icon, buttons,
                       timeout_ms);
    }
    // The non-blocking waiting text: stays until replaced by another wait()
    // or removed by wait_clear().
    virtual void wait(const std::string& text) = 0;
    virtual void wait_clear() = 0;
    // The main window's status-bar text.
    virtual void status(const std::string& text) = 0;
    // A progress label of the running operation (for example an import).
    virtual void progress(const std::string& text) = 0;
};

}  // namespace orb
