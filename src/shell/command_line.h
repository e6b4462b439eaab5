// The command line's engine: one line of text is one SQL statement run on
// the data folder's container, through the store. The window (com_line)
// shows the log and the history this keeps.
//
// execute(line):
//   - a blank line does nothing (no log line, no history entry);
//   - otherwise the log gets a line break and the line, the statement runs
//     on the container of ctx.sys_dir (opened shared for the statement and
//     closed after it, so the window holds no lock while it waits), and the
//     line joins the end of the history;
//   - a query's rows follow in the log as a small table: the column names,
//     a rule, then one line per row, columns padded to their widest value;
//     only the first max_shown_rows rows are kept and shown, the others
//     counted and said to be left out, so a query over a large table costs
//     no memory;
//   - a statement that fails goes to the error handler (ctx.errors) with
//     the engine's message, number err::command_error, unless the store has
//     reported the condition itself (a lock refused, a damaged container),
//     so the handler sees every failure once. The result is false then.
// The handler's answer retry runs the statement again; end leaves
// ctx.ending set, and the caller closes its window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/context.h"

namespace orb::shell {

class command_line {
  public:
    static constexpr size_t max_shown_rows = 500;

    explicit command_line(context& ctx) : ctx_(ctx) {}

    // Runs one line; true when it ran (or was blank).
    bool execute(std::string_view line);

    // The executed commands, oldest first.
    const std::vector<std::string>& history() const { return history_; }
    // The log text: every executed command on a line of its own, with the
    // rows of the queries.
    const std::string& log() const { return log_; }

  private:
    context& ctx_;
    std::vector<std::string> history_;
    std::string log_;
};

// The rows of a query (the column names first) as the log shows them;
// total is how many rows the query gave (more than shown when it was cut).
std::string format_rows(const std::vector<std::vector<std::string>>& rows, size_t total);

}  // namespace orb::shell
