// The answers to availability queries: a kind of incoming file
// (orders/incoming_file.h). The customer's folder (glob_fol + customer
// number as six digits + "/") holds them under
// "??????????????_????????_" + customer number + ".ans"; every plain file
// with a non-blank stem is fetched as text to "ask_ans/" + stem + ".ans"
// ("ask_ans" created when missing), where the query form reads its own
// answer, and deleted on the server (a copy whose server file could not be
// deleted is not read now: the next run fetches it again). A copy that is
// not an answer document is set aside to "import/bad" (orders/bad_files.h);
// its server file is gone all the same (the copy is kept there).
//
// get_ans, a step of the transfer, takes in every answer there is; the query
// form's poll (query_session.h) takes in exactly the one it waits for.
#pragma once

#include <string>

#include "orders/incoming_file.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* answer_kind_name = "odpowiedź na zapytanie";

class answer_kind : public incoming_kind {
  public:
    // exact "": every answer of this customer; otherwise only the file of
    // that name, and a listing that fails is not shown (the form polls).
    explicit answer_kind(std::string exact = "") : exact_(std::move(exact)) {}

    std::string name() const override { return answer_kind_name; }
    std::string remote_folder(const shell::context& ctx) const override;
    std::string remote_mask(const shell::context& ctx) const override;
    std::string local_folder() const override { return "ask_ans/"; }
    std::vector<incoming_part> parts() const override { return {{".ans", 1, ""}}; }
    server_copy on_server() const override { return server_copy::deleted; }
    bool wanted(const transfer::cs_result_row& row) const override;
    bool show_listing_failure() const override { return exact_.empty(); }
    incoming_verdict check(shell::context& ctx, const incoming_file& file) override;

    // The lines of the last answer checked ("" when it could not be read).
    const std::string& text() const { return text_; }

  private:
    std::string exact_;
    std::string text_;
};

// set_aside: fetched files that were no answers.
using ans_report = incoming_summary;

std::string ans_remote_mask(const shell::context& ctx);

// The answers download: the probe first (a failure ends the step with its
// message), then every answer of the customer's folder; a listing that
// fails is shown with its cause and fails the step.
ans_report get_ans(shell::context& ctx);

}  // namespace orb::orders
