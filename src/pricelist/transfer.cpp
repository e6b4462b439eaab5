#include "pricelist/transfer.h"

#include <filesystem>
#include <system_error>

#include "common/codepage.h"
#include "common/paths.h"
#include "orders/bad_files.h"
#include "orders/supplier_ftp.h"
#include "pricelist/incoming_pairs.h"
#include "pricelist/read_uzup.h"
#include "pricelist/read_zami.h"
#include "pricelist/stock_apply.h"
#include "shell/settings_groups.h"
#include "transfer/download_temp.h"
#include "transfer/ftp_client.h"
#include "transfer/ftp_dir.h"
#include "transfer/transfer_lock.h"
#include "transfer/transfer_log.h"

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

void problem(shell::context& ctx, const char* text, const std::string& cause) {
    ctx.note->message_detail("", text, {"ftp", cause}, msg_icon::exclamation, msg_buttons::ok,
                             problem_ms);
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

// Deletes the local files of the kind (mask) but those of the stem keep.
void delete_older(shell::context& ctx, const std::string& import_dir, const std::string& mask,
                  const std::string& keep) {
    const std::string kept = upper(keep);
    del_files(import_dir, mask, *ctx.errors, [&](const std::filesystem::path& p) {
        std::error_code ec;
        if (upper(stem_of(p.filename().string())) != kept) std::filesystem::remove(p, ec);
        return ec;
    });
}

// A message box the transfer has already shown once (the same refusal of
// every step when the server cannot be reached) is not shown again; every
// other call goes on to the run's notifier. Questions are always asked.
class once_per_transfer : public notifier {
  public:
    explicit once_per_transfer(shell::context& ctx) : ctx_(ctx), inner_(ctx.note) {
        ctx_.note = this;
    }
    ~once_per_transfer() override { ctx_.note = inner_; }
    once_per_transfer(const once_per_transfer&) = delete;
    once_per_transfer& operator=(const once_per_transfer&) = delete;

    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override {
        return message_detail(title, text, {}, icon, buttons, timeout_ms);
    }
    msg_answer message_detail(const std::string& title, const std::string& text,
                              const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                              int timeout_ms) override {
        if (buttons == msg_buttons::ok) {
            std::string key = title + '\x1f' + text + '\x1f' + detail.text;
            for (const auto& k : shown_)
                if (k == key) return msg_answer::ok;
            shown_.push_back(std::move(key));
        }
        return inner_->message_detail(title, text, detail, icon, buttons, timeout_ms);
    }
    void wait(const std::string& text) override { inner_->wait(text); }
    void wait_clear() override { inner_->wait_clear(); }
    void status(const std::string& text) override { inner_->status(text); }
    void progress(const std::string& text) override { inner_->progress(text); }

  private:
    shell::context& ctx_;
    notifier* inner_;
    std::vector<std::string> shown_;
};

bool pair_failed(const pair_report& r) {
    switch (r.outcome) {
        case pair_outcome::no_connection:
        case pair_outcome::list_failed:
        case pair_outcome::first_failed:
        case pair_outcome::second_failed:
        case pair_outcome::set_aside:
        case pair_outcome::read_failed:
            return true;
        default:
            return false;
    }
}

// The closing message of a transfer that did not all work: which steps
// failed and which files were set aside, on one line.
std::string problems_text(const transfer_result& res) {
    std::string failed;
    const auto add = [&](bool bad, const char* name) {
        if (bad) failed += (failed.empty() ? "" : ", ") + std::string(name);
    };
    add(pair_failed(res.update), "aktualizacja katalogu");
    add(pair_failed(res.stock), "stany i ceny");
    add(pair_failed(res.substitutes), "zamienniki");
    add(!res.confirmations.ok(), "potwierdzenia zamówień");
    add(!res.answers.ok(), "odpowiedzi na zapytania");
    add(!res.day_saved, "zapis daty transferu");
    std::string text = "Zakończono transfer plików z problemami...";
    if (!failed.empty()) text += " Nieudane: " + failed + ".";
    if (!res.set_aside.empty()) {
        std::string names;
        for (const auto& n : res.set_aside) names += (names.empty() ? "" : ", ") + n;
        text += " Odłożono do folderu " + std::string(orders::bad_folder) +
                " plików: " + std::to_string(res.set_aside.size()) + " (" + names + ").";
    }
    return text;
}

// Removes what a killed run left of its downloads in the transfer's folders.
void remove_unfinished_downloads(const shell::context& ctx) {
    const transfer::transfer_log log(ctx.sys_dir, ctx.clock, ctx.profile.glob_pwd);
    for (const char* sub : {"import", "ask_ans"}) {
        const std::string folder = ctx.sys_dir + sub;
        const int n = transfer::remove_stale_downloads(folder);
        if (n > 0)
            log.write("CLEANUP", "", folder,
                      "removed " + std::to_string(n) + " unfinished download(s)", 0);
    }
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
    std::string cause;
    auto dir = transfer::TftpDir::make(cfg, ctx.profile.glob_fol, mask, ctx.clock, &cause);
    if (dir) {
        dir->ScanFiles();
        cause = dir->failure_cause();
    }
    if (!dir || dir->failed()) {
        orders::show_listing_failure(ctx, cause);
        rep.outcome = pair_outcome::list_failed;
        return rep;
    }
    if (dir->csResult.empty()) {
        rep.outcome = pair_outcome::none_listed;
        return rep;
    }
    rep.stem = stem_of(dir->csResult.front().fpath);
    // A set found unreadable before is not fetched again while the server
    // keeps it; the local files of the kind stay as they are.
    if (orders::set_aside_before(ctx, rep.stem + ".dbf") ||
        orders::set_aside_before(ctx, rep.stem + ".drl")) {
        rep.outcome = pair_outcome::set_aside_before;
        return rep;
    }
    if (first14(rep.stem) == remembered_stamp) {
        rep.outcome = pair_outcome::same_stamp;
        return rep;
    }
    const std::string import_dir = ctx.sys_dir + "import/";
    std::error_code ec;
    std::filesystem::create_directories(import_dir, ec);
    const kind_texts t = texts_of(kind);
    const std::string remote = ctx.profile.glob_fol + rep.stem;
    const std::string local = import_dir + rep.stem;
    if (!ftp.FtpGet(remote + ".drl", local + ".drl", 1)) {
        problem(ctx, t.problem1, ftp.last_failure().cause);
        rep.outcome = pair_outcome::first_failed;
        return rep;
    }
    if (!ftp.FtpGet(remote + ".dbf", local + ".dbf", 2)) {
        problem(ctx, t.problem2, ftp.last_failure().cause);
        rep.outcome = pair_outcome::second_failed;
        return rep;
    }
    const status readable = check_pair(kind, local + ".dbf", local + ".drl");
    if (!readable) {
        ctx.note->wait_clear();
        orders::set_aside(ctx, {local + ".dbf", local + ".drl"}, pair_kind_name(kind),
                          readable.message());
        rep.outcome = pair_outcome::set_aside;
        return rep;
    }
    // The new set is complete and readable: the older ones of the kind go.
    delete_older(ctx, import_dir, mask, rep.stem);
    const bool ok = follow_up(ctx, kind, local);
    ctx.note->wait_clear();
    rep.outcome = ok ? pair_outcome::read : pair_outcome::read_failed;
    return rep;
}

bool transfer_result::all_ok() const {
    for (const pair_report* r : {&update, &stock, &substitutes})
        if (pair_failed(*r)) return false;
    return !refused && day_saved && confirmations.ok() && answers.ok() && set_aside.empty();
}

transfer_result transfer_data(shell::context& ctx, const transfer_request& req) {
    transfer_result res;
    res.pole_num = req.pole_num;
    auto lock = transfer::transfer_lock::take(ctx.sys_dir, req.lock_wait_ms, [&] {
        ctx.note->wait("Transfer danych jest wykonywany na innym stanowisku, czekaj...");
    });
    if (!lock) {
        ctx.note->wait_clear();
        res.refused = true;
        const std::string why =
            lock.message() == transfer::transfer_lock::held ? "" : lock.message();
        ctx.note->message_detail(transfer::title_refused, transfer_busy_text, {"transfer", why},
                                 msg_icon::exclamation, msg_buttons::ok, transfer_done_ms);
        return res;
    }
    remove_unfinished_downloads(ctx);
    const size_t bad_before = ctx.bad_files.size();
    once_per_transfer once(ctx);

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
    res.set_aside.assign(ctx.bad_files.begin() + static_cast<std::ptrdiff_t>(bad_before),
                         ctx.bad_files.end());

    if (res.all_ok())
        ctx.note->message(transfer_done_title, transfer_done_text, msg_icon::information,
                          msg_buttons::ok, transfer_done_ms);
    else
        ctx.note->message(transfer_problems_title, problems_text(res), msg_icon::exclamation,
                          msg_buttons::ok, transfer_done_ms);
    return res;
}

bool transfer_data(shell::context& ctx) {
    transfer_request req;
    req.remembered_stamp = ctx.settings.text("akt_uzup");
    return transfer_data(ctx, req).all_ok();
}

}  // namespace orb::pricelist
