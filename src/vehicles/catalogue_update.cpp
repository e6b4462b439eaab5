#include "vehicles/catalogue_update.h"

#include <filesystem>
#include <system_error>

#include "common/error_numbers.h"
#include "common/paths.h"
#include "orders/supplier_ftp.h"
#include "shell/settings_groups.h"
#include "transfer/download_temp.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"
#include "transfer/transfer_lock.h"

namespace orb::vehicles {

namespace {

constexpr int done_ms = 4000;
constexpr int problem_ms = 2000;
constexpr const char* import_wait = "Import katalogu, czekaj...";
constexpr const char* import_problem = "Problem z importem katalogu, czekaj...";

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool download_ok(const download_report& r) {
    return r.outcome == download_outcome::fetched || r.outcome == download_outcome::none_listed;
}

bool step_ok(step_outcome s) {
    return s == step_outcome::done || s == step_outcome::not_run;
}

}  // namespace

std::string vehicle_mask(vehicle_file kind) {
    switch (kind) {
        case vehicle_file::stock:
            return "??????????????_cars.*";
        case vehicle_file::makes:
            return "??????????????_mar.xml";
        case vehicle_file::models:
            return "??????????????_mod.xml";
        case vehicle_file::versions:
            return "??????????????_wer.xml";
        case vehicle_file::equipment:
            break;
    }
    return "??????????????_wyp.xml";
}

download_report download_vehicle_file(shell::context& ctx, vehicle_file kind) {
    download_report rep;
    const transfer::ftp_config cfg = orders::supplier_ftp(ctx);
    transfer::ftp_client ftp(cfg, *ctx.note, ctx.clock);
    if (!ftp.connection_probe()) return rep;
    // The steps go on without the probe's "connection available" notice.
    ctx.note->wait_clear();

    const std::string mask = vehicle_mask(kind);
    std::string cause;
    auto dir = transfer::TftpDir::make(cfg, ctx.profile.glob_fol, mask, ctx.clock, &cause);
    if (dir) {
        dir->ScanFiles();
        cause = dir->failure_cause();
    }
    if (!dir || dir->failed()) {
        orders::show_listing_failure(ctx, cause);
        rep.outcome = download_outcome::list_failed;
        return rep;
    }
    if (dir->csResult.empty()) {
        rep.outcome = download_outcome::none_listed;
        return rep;
    }
    const std::string import_dir = ctx.sys_dir + "import/";
    std::error_code ec;
    std::filesystem::create_directories(import_dir, ec);
    del_files(import_dir, mask, *ctx.errors);
    rep.name = stem_of(dir->csResult.front().fpath) + ".xml";
    if (!ftp.FtpGet(ctx.profile.glob_fol + rep.name, import_dir + rep.name, 2)) {
        ctx.note->message_detail("", import_problem, {"ftp", ftp.last_failure().cause},
                                 msg_icon::exclamation, msg_buttons::ok, problem_ms);
        ctx.note->wait_clear();
        rep.outcome = download_outcome::fetch_failed;
        return rep;
    }
    rep.outcome = download_outcome::fetched;
    ctx.note->wait(import_wait);
    return rep;
}

bool update_report::ok() const {
    if (refused || !day_saved) return false;
    for (const download_report* r : {&stock, &makes, &models, &versions, &equipment})
        if (!download_ok(*r)) return false;
    if (!step_ok(stock_import.outcome)) return false;
    if (equipment.outcome == download_outcome::fetched && !catalogue.ok()) return false;
    return true;
}

update_report update_catalogue(shell::context& ctx, int lock_wait_ms) {
    update_report rep;
    auto lock = transfer::transfer_lock::take(ctx.sys_dir, lock_wait_ms, [&] {
        ctx.note->wait("Transfer danych jest wykonywany na innym stanowisku, czekaj...");
    });
    if (!lock) {
        ctx.note->wait_clear();
        rep.refused = true;
        const std::string why =
            lock.message() == transfer::transfer_lock::held ? "" : lock.message();
        ctx.note->message_detail(
            transfer::title_refused, "Transfer danych jest już wykonywany na innym stanowisku...",
            {"transfer", why}, msg_icon::exclamation, msg_buttons::ok, done_ms);
        return rep;
    }
    // What a killed run left of its downloads goes first.
    transfer::remove_stale_downloads(ctx.sys_dir + "import");

    ctx.settings.set("akt_uday", shell::setting_value::of_date(ctx.clock->now()));
    const status saved = shell::save_group_of(ctx.settings, "akt_uday", ctx.cur_dir, ctx.sys_dir);
    rep.day_saved = saved.ok();
    if (!saved && ctx.errors)
        ctx.errors->report(
            {err::cannot_create, saved.message(), "save akt_u", "update_catalogue", __LINE__});

    // The notice of a fetched file stays while its step's import runs.
    rep.stock = download_vehicle_file(ctx, vehicle_file::stock);
    if (rep.stock.outcome == download_outcome::fetched) rep.stock_import = import_stock(ctx);
    ctx.note->wait_clear();
    del_files(ctx.sys_dir + "import/", "*.sps", *ctx.errors);
    for (auto [kind, r] :
         {std::pair{vehicle_file::makes, &rep.makes}, std::pair{vehicle_file::models, &rep.models},
          std::pair{vehicle_file::versions, &rep.versions}}) {
        *r = download_vehicle_file(ctx, kind);
        ctx.note->wait_clear();
    }
    rep.equipment = download_vehicle_file(ctx, vehicle_file::equipment);
    if (rep.equipment.outcome == download_outcome::fetched) rep.catalogue = import_catalogue(ctx);
    ctx.note->wait_clear();
    ctx.note->message("Gotowe...", "Zakończono transfer plików i aktualizację...",
                      msg_icon::information, msg_buttons::ok, done_ms);
    return rep;
}

}  // namespace orb::vehicles
