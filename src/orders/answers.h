// The answers download (get_ans), a step of the transfer: the supplier's
// answers to availability queries fetched from the customer's own folder
// into "ask_ans", where the query form reads its own answer.
//
// The connection probe first (a failure ends the step with its message).
// The customer's folder (glob_fol + customer number as six digits + "/") is
// scanned with "??????????????_????????_" + customer number + ".ans"; every
// entry with a non-blank stem is fetched as text to "ask_ans/" + stem +
// ".ans" and, when that succeeded, deleted on the server. "ask_ans" is
// created when missing. A fetched file that is not an answer document is
// set aside to "import/bad" (orders/bad_files.h) and deleted on the server
// all the same (its copy is kept there). A listing that fails is shown with
// its cause and fails the step.
#pragma once

#include <string>

#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* answer_kind_name = "odpowiedź na zapytanie";

struct ans_report {
    bool connected = false;
    bool listing_failed = false;
    int listed = 0;
    int fetched = 0;
    int set_aside = 0;  // fetched files that were no answers, moved to "import/bad"
    int remote_deleted = 0;
    bool ok() const { return connected && !listing_failed && fetched == listed; }
};

std::string ans_remote_mask(const shell::context& ctx);

ans_report get_ans(shell::context& ctx);

}  // namespace orb::orders
