#include "service/history_fetch.h"

#include <filesystem>
#include <system_error>

#include "orders/bad_files.h"
#include "orders/supplier_ftp.h"
#include "service/histories.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"

namespace orb::service {

history_fetch_report fetch_histories(shell::context& ctx) {
    history_fetch_report rep;
    const transfer::ftp_config cfg = orders::supplier_ftp(ctx);
    transfer::ftp_client ftp(cfg, *ctx.note, ctx.clock);
    if (!ftp.connection_probe()) return rep;
    rep.connected = true;
    const std::string folder = orders::customer_folder(ctx);
    std::string cause;
    auto dir = transfer::TftpDir::make(cfg, folder, history_mask, ctx.clock, &cause);
    if (dir) {
        dir->ScanFiles();
        cause = dir->failure_cause();
    }
    if (!dir || dir->failed()) {
        ctx.note->wait_clear();
        rep.listing_failed = true;
        orders::show_listing_failure(ctx, cause);
        return rep;
    }
    const std::string local_dir = ctx.sys_dir + "import/";
    std::error_code ec;
    std::filesystem::create_directories(local_dir, ec);
    for (const auto& row : dir->csResult) {
        if (!row.isfile) continue;
        ++rep.listed;
        const std::string local = local_dir + row.fpath;
        if (!ftp.FtpGet(folder + row.fpath, local, 1)) continue;
        ++rep.fetched;
        if (ftp.FptDelete(folder + row.fpath)) ++rep.remote_deleted;
        const result<history_row> h = read_history(local, row.fpath);
        if (!h)
            rep.set_aside += static_cast<int>(
                orders::set_aside(ctx, {local}, history_kind_name, h.message()).size());
    }
    ctx.note->wait_clear();
    return rep;
}

}  // namespace orb::service
