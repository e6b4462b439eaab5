#include "orders/answers.h"

#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "orders/bad_files.h"
#include "orders/query_session.h"
#include "orders/supplier_ftp.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"

namespace orb::orders {

namespace {

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

std::string ans_remote_mask(const shell::context& ctx) {
    return "??????????????_????????_" + customer_number6(ctx) + ".ans";
}

ans_report get_ans(shell::context& ctx) {
    ans_report rep;
    const transfer::ftp_config cfg = supplier_ftp(ctx);
    transfer::ftp_client ftp(cfg, *ctx.note, ctx.clock);
    if (!ftp.connection_probe()) return rep;
    rep.connected = true;
    const std::string folder = customer_folder(ctx);
    std::string cause;
    auto dir = transfer::TftpDir::make(cfg, folder, ans_remote_mask(ctx), ctx.clock, &cause);
    if (dir) {
        dir->ScanFiles();
        cause = dir->failure_cause();
    }
    if (!dir || dir->failed()) {
        ctx.note->wait_clear();
        rep.listing_failed = true;
        show_listing_failure(ctx, cause);
        return rep;
    }
    const std::string local_dir = ctx.sys_dir + "ask_ans/";
    std::error_code ec;
    std::filesystem::create_directories(local_dir, ec);
    for (const auto& row : dir->csResult) {
        if (!row.isfile) continue;
        const std::string stem = stem_of(row.fpath);
        if (blank(stem)) continue;
        ++rep.listed;
        const std::string local = local_dir + stem + ".ans";
        if (!ftp.FtpGet(folder + stem + ".ans", local, 1)) continue;
        ++rep.fetched;
        const result<std::string> bytes = read_file(local);
        if (bytes) {
            const result<std::string> text = read_answer(*bytes);
            if (!text)
                rep.set_aside += static_cast<int>(
                    set_aside(ctx, {local}, answer_kind_name, text.message()).size());
        }
        if (ftp.FptDelete(folder + stem + ".ans")) ++rep.remote_deleted;
    }
    ctx.note->wait_clear();
    return rep;
}

}  // namespace orb::orders
