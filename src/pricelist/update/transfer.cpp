#include "pricelist/update/transfer.h"

#include <filesystem>
#include <system_error>

#include "orders/bad_files.h"
#include "pricelist/update/incoming_pairs.h"
#include "shell/settings_groups.h"
#include "transfer/download_temp.h"
#include "transfer/ftp_client.h"
#include "transfer/transfer_lock.h"
#include "transfer/transfer_log.h"

namespace orb::pricelist {

namespace {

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

pair_report get_pair(shell::context& ctx, pair_kind kind, const std::string& remembered_stamp) {
    pair_file_kind unit(kind, remembered_stamp);
    const orders::incoming_report in = orders::fetch_incoming(ctx, unit);
    pair_report rep;
    if (!in.connected) return rep;
    if (in.listing_failed) {
        rep.outcome = pair_outcome::list_failed;
        return rep;
    }
    if (in.files.empty()) {
        rep.outcome = pair_outcome::none_listed;
        return rep;
    }
    const orders::incoming_file& set = in.files.front();
    rep.stem = set.stem;
    switch (set.outcome) {
        case orders::incoming_outcome::skipped:
            rep.outcome = set.why == pair_file_kind::skip_same_stamp
                              ? pair_outcome::same_stamp
                              : pair_outcome::set_aside_before;
            break;
        case orders::incoming_outcome::fetch_failed:
            rep.outcome =
                set.failed_part == 0 ? pair_outcome::first_failed : pair_outcome::second_failed;
            break;
        case orders::incoming_outcome::taken:
            rep.outcome = set.read_ok ? pair_outcome::read : pair_outcome::read_failed;
            break;
        default:  // a kept set is never damaged nor left for a failed deletion
            rep.outcome = pair_outcome::set_aside;
            break;
    }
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
