// The global error handler: receives every unexpected condition of the table
// engine and the operating system (error_sink), and per error number stays
// silent, shows a notice, asks, retries the failing command, flags a repeat
// for structure verification, or repairs a damaged table and ends the
// program. Installed once per run into the context (ctx.errors).
//
// The first row of the handler's table that matches the number (and its
// extra test on glob_err, where it has one) decides; a number without a row,
// or whose rows' tests fail, gets the general message with OK and Cancel.
//
// Answers:
//   resume - the caller goes on and finds out from its own checks that the
//            command had no effect;
//   retry  - the failing command runs again (error 1718, a read-only file,
//            for as long as the user answers its message with Retry; Cancel,
//            or a message that times out, ends the retrying with resume, so a
//            run without a user cannot loop for ever);
//   end    - the program ends: the handler has set ctx.ending and closed
//            every table and container: ctx.areas is left empty. The programs'
//            main loops check ctx.ending: the desktop program quits its event
//            loop, the command-line program exits with status 1. Once
//            ctx.ending is set every further report answers end silently.
//
// Closing happens inside the failing table operation, so the table objects
// are not destroyed there: the session is moved out of ctx.areas and kept by
// the handler, and every table* a caller still holds stays valid (and quiet)
// until finish(). finish() releases them (their locks with them) and then
// runs what the end left over: for a damaged table (error 2091) the table
// repair napraw and the closing message. The desktop program calls finish()
// when its event loop has ended, while its windows can still be shown; the
// destructor calls it for a run that did not (the command-line program's
// context goes out of scope). After finish() no table* taken before the end
// may be used any more.
//
// The handler never shows a password: credentials in an address of the form
// scheme://user:password@host inside a message text are masked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/error_sink.h"
#include "shell/context.h"

namespace orb::shell {

class error_handler : public error_sink {
  public:
    explicit error_handler(context& ctx) : ctx_(ctx) {}
    ~error_handler() override;
    error_handler(const error_handler&) = delete;
    error_handler& operator=(const error_handler&) = delete;

    error_action report(const error_info& e) override;

    // After the end of the program: releases the tables closed on ending and
    // runs the pending table repair with its closing message. Runs once;
    // does nothing when the program was not ended.
    void finish();

    // How the handler waits while a short waiting text stays on screen
    // (error 1705 shows its text for one second). Tests replace it.
    std::function<void(int ms)> pause;

  private:
    error_action end_program();
    context& ctx_;
    std::vector<store::session> retired_;        // closed on ending, released by finish()
    std::optional<std::string> pending_repair_;  // the damage message of error 2091
    bool finished_ = false;
};

// The error report block that several messages end with: nine lines, each
// preceded by a carriage return ("\r"), the last one without a line end.
// The date-time line is `now` as year.month.day hours:minutes:seconds.
std::string error_report(const error_info& e, const date_time& now);

// The message text with the password of every scheme://user:password@
// address replaced by "***".
std::string mask_credentials(const std::string& text);

}  // namespace orb::shell
