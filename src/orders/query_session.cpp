#include "orders/query_session.h"

#include "common/atomic_file.h"
#include "common/dates.h"
#include "common/text.h"
#include "formats/record_xml.h"
#include "orders/answers.h"
#include "orders/send_zap.h"
#include "orders/supplier_ftp.h"
#include "orders/temp_table.h"

namespace orb::orders {

query_item current_query_item(shell::context& ctx, double indeks) {
    query_item item;
    item.indeks = indeks;
    if (store::table* cen = ctx.areas.at("CEN_ZEW"); cen && cen->recno() > 0) {
        item.kod_prod = rtrim(cen->text("KOD_PROD"));
        item.nazwa = rtrim(cen->text("NAZWA"));
    }
    return item;
}

result<std::string> read_answer(std::string_view bytes) {
    // An answer line has no width of its own; the widest line we keep.
    const std::vector<formats::record_field> fields = {{"LINIA", 'C', 4000, 0}};
    result<std::vector<formats::record_row>> rows = formats::read_record_xml(bytes, fields);
    if (!rows)
        return status::failure("Plik nie jest plikiem rekordów odpowiedzi: " + rows.message());
    std::string out;
    for (const formats::record_row& r : *rows) out += std::get<std::string>(r[0]) + "\r\n";
    return out;
}

std::string answer_name(const shell::context& ctx, const std::string& stamp, double indeks) {
    return stamp + "_" + strzero(indeks, 8) + "_" + customer_number6(ctx) + ".ans";
}

bool query_session::send() {
    std::string s = send_zap(ctx_, item_.indeks, item_.kod_prod);
    if (s.empty()) return false;
    stamp_ = std::move(s);
    answer_ = query_waiting_text;
    polling_ = true;
    return true;
}

query_session::poll_result query_session::poll() {
    if (!polling_) return poll_result::not_polling;
    answer_kind kind(answer_name(ctx_, stamp_, item_.indeks));
    const incoming_report in = fetch_incoming(ctx_, kind);
    if (!in.connected) {
        polling_ = false;
        return poll_result::probe_failed;
    }
    if (in.files.empty()) {
        answer_ = ttoc(ctx_.clock->now()) + "\r\n" + answer_;
        return poll_result::no_answer;
    }
    const incoming_file& got = in.files.front();
    if (got.outcome != incoming_outcome::taken && got.outcome != incoming_outcome::set_aside)
        return poll_result::retry;
    polling_ = false;
    answer_ = kind.text();
    return poll_result::answered;
}

}  // namespace orb::orders
