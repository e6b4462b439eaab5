#include "orders/query_session.h"

#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/dates.h"
#include "common/text.h"
#include "formats/record_xml.h"
#include "orders/answers.h"
#include "orders/bad_files.h"
#include "orders/send_zap.h"
#include "orders/supplier_ftp.h"
#include "orders/temp_table.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"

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
    const transfer::ftp_config cfg = supplier_ftp(ctx_);
    transfer::ftp_client ftp(cfg, *ctx_.note, ctx_.clock);
    if (!ftp.connection_probe()) {
        polling_ = false;
        return poll_result::probe_failed;
    }
    const std::string name = answer_name(ctx_, stamp_, item_.indeks);
    const std::string folder = customer_folder(ctx_);
    // The scanner's login stays open (dir alive) while the file is fetched
    // and deleted.
    std::unique_ptr<transfer::TftpDir> dir = transfer::TftpDir::make(cfg, folder, name, ctx_.clock);
    bool listed = false;
    if (dir) {
        dir->ScanFiles();
        for (const auto& row : dir->csResult)
            if (row.isfile && row.fpath == name) listed = true;
    }
    if (!listed) {
        answer_ = ttoc(ctx_.clock->now()) + "\r\n" + answer_;
        return poll_result::no_answer;
    }
    const std::string local_dir = ctx_.sys_dir + "ask_ans/";
    std::error_code ec;
    std::filesystem::create_directories(local_dir, ec);
    const std::string local = local_dir + name;
    if (!ftp.FtpGet(folder + name, local, 1) || !ftp.FptDelete(folder + name))
        return poll_result::retry;
    polling_ = false;
    result<std::string> bytes = read_file(local);
    result<std::string> text = bytes ? read_answer(*bytes) : result<std::string>(bytes.error());
    answer_ = text ? *text : std::string();
    if (bytes && !text) set_aside(ctx_, {local}, answer_kind_name, text.message());
    return poll_result::answered;
}

}  // namespace orb::orders
