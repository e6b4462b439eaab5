// The answers download (get_ans), a step of the transfer: the supplier's
// answers to availability queries fetched from the customer's own folder
// into "ask_ans", where the query form reads its own answer.
//
// The connection probe first (a failure ends the step with its message).
// The customer's folder (glob_fol + customer number as six digits + "/") is
// scanned with "??????????????_????????_" + customer number + ".ans"; every
// entry with a non-blank stem is fetched as text to "ask_ans/" + stem +
// ".ans" and, when that succeeded, deleted on the server. "ask_ans" is
// created when missing.
#pragma once

#include <string>

#include "shell/context.h"

namespace orb::orders {

struct ans_report {
    bool connected = false;
    int listed = 0;
    int fetched = 0;
    int remote_deleted = 0;
    bool ok() const { return connected && fetched == listed; }
};

std::string ans_remote_mask(const shell::context& ctx);

ans_report get_ans(shell::context& ctx);

}  // namespace orb::orders
