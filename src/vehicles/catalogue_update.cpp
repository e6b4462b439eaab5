#include "vehicles/catalogue_update.h"

#include "common/error_numbers.h"
#include "common/paths.h"
#include "orders/incoming_file.h"
#include "shell/settings_groups.h"
#include "transfer/download_temp.h"
#include "transfer/ftp_client.h"
#include "transfer/transfer_lock.h"

namespace orb::vehicles {

namespace {

constexpr int done_ms = 4000;
bool download_ok(const download_report& r) {
    return r.outcome == download_outcome::fetched || r.outcome == download_outcome::none_listed;
}

bool step_ok(step_outcome s) {
    return s == step_outcome::done || s == step_outcome::not_run;
}

}  // namespace

download_report download_vehicle_file(shell::context& ctx, vehicle_incoming& kind) {
    download_report rep;
    const orders::incoming_report in = orders::fetch_incoming(ctx, kind);
    if (!in.connected) return rep;
    if (in.listing_failed) {
        rep.outcome = download_outcome::list_failed;
        return rep;
    }
    if (in.files.empty()) {
        rep.outcome = download_outcome::none_listed;
        return rep;
    }
    const orders::incoming_file& f = in.files.front();
    rep.name = f.stem + ".xml";
    rep.outcome = f.outcome == orders::incoming_outcome::taken ? download_outcome::fetched
                                                               : download_outcome::fetch_failed;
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
    vehicle_incoming stock(vehicle_file::stock);
    rep.stock = download_vehicle_file(ctx, stock);
    rep.stock_import = stock.stock_report();
    ctx.note->wait_clear();
    del_files(ctx.sys_dir + "import/", "*.sps", *ctx.errors);
    for (auto [kind, r] :
         {std::pair{vehicle_file::makes, &rep.makes}, std::pair{vehicle_file::models, &rep.models},
          std::pair{vehicle_file::versions, &rep.versions}}) {
        vehicle_incoming k(kind);
        *r = download_vehicle_file(ctx, k);
        ctx.note->wait_clear();
    }
    vehicle_incoming equipment(vehicle_file::equipment);
    rep.equipment = download_vehicle_file(ctx, equipment);
    rep.catalogue = equipment.catalogue_report();
    ctx.note->wait_clear();
    ctx.note->message("Gotowe...", "Zakończono transfer plików i aktualizację...",
                      msg_icon::information, msg_buttons::ok, done_ms);
    return rep;
}

}  // namespace orb::vehicles
