// The global error handler: receives every unexpected condition of the table
// engine and the operating system (error_sink), and per error number stays
// silent, shows a notice, asks, retries the failing command, flags a repeat
// for structure verification, or repairs a damaged table and ends the
// program. Installed once per run into the context (ctx.errors).
#pragma once

#include "common/error_sink.h"
#include "shell/context.h"

namespace orb::shell {

class error_handler : public error_sink {
public:
    explicit error_handler(context& ctx) : ctx_(ctx) {}
    error_action report(const error_info& e) override;

private:
    context& ctx_;
};

}  // namespace orb::shell
