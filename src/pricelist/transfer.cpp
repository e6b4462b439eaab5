#include "pricelist/transfer.h"

#include <filesystem>
#include <system_error>

#include "common/paths.h"
#include "orders/supplier_ftp.h"
#include "pricelist/read_uzup.h"
#include "pricelist/read_zami.h"
#include "pricelist/stock_apply.h"
#include "shell/settings_groups.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"

namespace orb::pricelist {

namespace {

struct kind_texts {
    const char* suffix;
    const char* problem1;
    const char* problem2;
};

kind_texts texts_of(pair_kind kind) {
    switch (kind) {
        case pair_kind::update:
            return {"_info", "Problem z importem cennika (plik nr.1), czekaj...",
                    "Problem z importem cennika (plik nr.2), czekaj..."};
        case pair_kind::stock:
            return {"_stan", "Problem z importem aktualnych stanów (plik nr.1), czekaj...",
                    "Problem z importem aktualnych stanów (plik nr.2), czekaj..."};
        case pair_kind::substitutes:
            break;
    }
    return {"_zami", "Problem z importem cennika (plik nr.1), czekaj...",
            "Problem z importem zamienników (plik nr.2), czekaj..."};
}

// The name without its extension (from the last dot on).
std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string first14(const std::string& s) {
    return s.substr(0, std::min<size_t>(14, s.size()));
}

void problem(shell::context& ctx, const char* text) {
    ctx.note->message("", text, msg_icon::exclamation, msg_buttons::ok, problem_ms);
}

// Runs the kind's follow-up on the fetched pair; true when it reported no
// failure.
bool follow_up(shell::context& ctx, pair_kind kind, const std::string& local_stem) {
    switch (kind) {
        case pair_kind::update: {
            ctx.note->wait("Import cennika, czekaj...");
            return read_uzup(ctx);
        }
        case pair_kind::stock:
            return apply_stock(ctx, local_stem + ".dbf");
        case pair_kind::substitutes:
            break;
    }
    ctx.note->wait("Import zamienników, czekaj...");
    return read_zami(ctx);
}

}  // namespace

std::string pair_mask(pair_kind kind) {
    return std::string("??????????????") + texts_of(kind).suffix + ".*";
}

pair_report get_pair(shell::context& ctx, pair_kind kind, const std::string& remembered_stamp) {
    pair_report rep;
    const transfer::ftp_config cfg = orders::supplier_ftp(ctx);
    transfer::ftp_client ftp(cfg, *ctx.note, ctx.clock);
    if (!ftp.connection_probe()) return rep;
    // These steps go on without the probe's "connection available" notice.
    ctx.note->wait_clear();

    const std::string mask = pair_mask(kind);
    auto dir = transfer::TftpDir::make(cfg, ctx.profile.glob_fol, mask, ctx.clock);
    if (dir) dir->ScanFiles();
    if (!dir || dir->csResult.empty()) {
        rep.outcome = pair_outcome::none_listed;
        return rep;
    }
    const std::string import_dir = ctx.sys_dir + "import/";
    std::error_code ec;
    std::filesystem::create_directories(import_dir, ec);
    del_files(import_dir, mask, *ctx.errors);

    rep.stem = stem_of(dir->csResult.front().fpath);
    if (first14(rep.stem) == remembered_stamp) {
        rep.outcome = pair_outcome::same_stamp;
        return rep;
    }
    const kind_texts t = texts_of(kind);
    const std::string remote = ctx.profile.glob_fol + rep.stem;
    const std::string local = import_dir + rep.stem;
    if (!ftp.FtpGet(remote + ".drl", local + ".drl", 1)) {
        problem(ctx, t.problem1);
        rep.outcome = pair_outcome::first_failed;
        return rep;
    }
    if (!ftp.FtpGet(remote + ".dbf", local + ".dbf", 2)) {
        problem(ctx, t.problem2);
        rep.outcome = pair_outcome::second_failed;
        return rep;
    }
    const bool ok = follow_up(ctx, kind, local);
    ctx.note->wait_clear();
    rep.outcome = ok ? pair_outcome::read : pair_outcome::read_failed;
    return rep;
}

bool transfer_result::all_ok() const {
    for (const pair_report* r : {&update, &stock, &substitutes})
        if (r->outcome == pair_outcome::no_connection || r->outcome == pair_outcome::first_failed ||
            r->outcome == pair_outcome::second_failed || r->outcome == pair_outcome::read_failed)
            return false;
    return day_saved && confirmations.ok() && answers.ok();
}

transfer_result transfer_data(shell::context& ctx, const transfer_request& req) {
    transfer_result res;
    // The day is recorded before anything else, so the update prompt is not
    // shown again today whatever the transfer achieves.
    ctx.settings.set("akt_uday", shell::setting_value::of_date(ctx.clock->now()));
    const status saved = shell::save_group_of(ctx.settings, "akt_uday", ctx.cur_dir, ctx.sys_dir);
    res.day_saved = saved.ok();
    if (!saved && ctx.errors)
        ctx.errors->report({err::cannot_create, saved.message(), "save akt_u", "transfer_data", 0});

    res.update = get_kat1(ctx, req.remembered_stamp);
    res.stock = get_kat2(ctx, req.remembered_stamp);
    res.substitutes = get_zm(ctx, req.remembered_stamp);
    for (const pair_report* r : {&res.update, &res.stock, &res.substitutes})
        if (r->outcome == pair_outcome::read || r->outcome == pair_outcome::read_failed)
            res.basic_list_changed = true;
    res.confirmations = orders::get_ptz(ctx);
    res.answers = orders::get_ans(ctx);

    ctx.note->message(transfer_done_title, transfer_done_text, msg_icon::information,
                      msg_buttons::ok, transfer_done_ms);
    res.pole_num = req.pole_num;
    return res;
}

bool transfer_data(shell::context& ctx) {
    transfer_request req;
    req.remembered_stamp = ctx.settings.text("akt_uzup");
    return transfer_data(ctx, req).all_ok();
}

}  // namespace orb::pricelist
