#include "orders/answers.h"

#include "common/atomic_file.h"
#include "orders/query_session.h"
#include "orders/supplier_ftp.h"

namespace orb::orders {

std::string ans_remote_mask(const shell::context& ctx) {
    return "??????????????_????????_" + customer_number6(ctx) + ".ans";
}

std::string answer_kind::remote_folder(const shell::context& ctx) const {
    return customer_folder(ctx);
}

std::string answer_kind::remote_mask(const shell::context& ctx) const {
    return exact_.empty() ? ans_remote_mask(ctx) : exact_;
}

bool answer_kind::wanted(const transfer::cs_result_row& row) const {
    if (!row.isfile) return false;
    if (!exact_.empty()) return row.fpath == exact_;
    return stem_of(row.fpath).find_first_not_of(' ') != std::string::npos;
}

incoming_verdict answer_kind::check(shell::context&, const incoming_file& file) {
    text_.clear();
    // A copy the disk does not give back stays where it is; it is no
    // fault of the supplier's.
    const result<std::string> bytes = read_file(file.local.front());
    if (!bytes) return incoming_verdict::sound();
    const result<std::string> lines = read_answer(*bytes);
    if (!lines) return incoming_verdict::bad(lines.message());
    text_ = *lines;
    return incoming_verdict::sound();
}

ans_report get_ans(shell::context& ctx) {
    answer_kind kind;
    const incoming_report in = fetch_incoming(ctx, kind);
    if (in.connected) ctx.note->wait_clear();
    return in.summary();
}

}  // namespace orb::orders
