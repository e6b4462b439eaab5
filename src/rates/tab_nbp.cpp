#include "rates/tab_nbp.h"

#include "common/codepage.h"
#include "common/dates.h"
#include "common/text.h"
#include "rates/currency_names.h"
#include "shell/settings_groups.h"

namespace orb::rates {
namespace {

date_time ymd(int y, int m, int d) {
    date_time t;
    t.year = y;
    t.month = m;
    t.day = d;
    return t;
}

bool is_bold(std::string_view code) {
    for (const char* c : {"EUR", "USD", "CZK", "SEK", "GBP"}) {
        if (code == c) return true;
    }
    return false;
}

std::string trim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string nbp_base(const shell::context& ctx) {
    std::string base = trim(ctx.settings.text("nbp_url"));
    if (base.empty()) {
        if (const shell::setting_def* d = shell::find_setting_def("nbp_url"))
            base = d->initial.text;
    }
    return base;
}

std::vector<download_run> opening_runs(const newest_entry& newest, const date_time& today) {
    std::vector<download_run> runs;
    date_time d = newest.date;
    int n = newest.number;
    if (!d.empty() && !(d < today)) return runs;
    if (today.year > d.year) {
        if (d.year < today.year - 1) {
            d = ymd(today.year - 1, 1, 1);
            n = 1;
        }
        runs.push_back({d, ymd(today.year - 1, 12, 31), std::max(n, 1)});
        d = ymd(today.year, 1, 1);
        n = 1;
    }
    runs.push_back({d, today, std::max(n, 1)});
    return runs;
}

download_run year_start_run(const date_time& today) {
    return {ymd(today.year, 1, 1), today, 1};
}

std::vector<download_run> runs_from(const newest_entry& before, const date_time& day,
                                    const date_time& today) {
    std::vector<download_run> runs;
    download_run first{ymd(day.year, 1, 1), day.year < today.year ? ymd(day.year, 12, 31) : today,
                       1};
    if (!before.date.empty()) {
        first.from = before.date;
        first.start = std::max(before.number, 1);
    }
    runs.push_back(first);
    if (day.year < today.year) runs.push_back(year_start_run(today));
    return runs;
}

download_outcome run_downloads(shell::context& ctx, store::database& db,
                               const std::vector<download_run>& runs, download_view& view,
                               const download_options& opts) {
    download_outcome all;
    transfer::http_session http(nbp_base(ctx));
    for (const download_run& r : runs) {
        download_outcome one = download_tables(ctx, db, http, r.from, r.to, r.start, view, opts);
        all.end = one.end;
        all.requests += one.requests;
        all.read.insert(all.read.end(), one.read.begin(), one.read.end());
        all.problems.insert(all.problems.end(), one.problems.begin(), one.problems.end());
        if (one.end != download_end::normal) break;
    }
    return all;
}

bool opening_download(shell::context& ctx, store::database& db, download_view& view,
                      download_outcome& out, const download_options& opts) {
    const date_time today = ctx.clock->today();
    const std::vector<download_run> runs = opening_runs(newest_stored(db), today);
    if (runs.empty()) return false;
    if (ctx.note->message(open_title, open_question, msg_icon::question, msg_buttons::yes_no) !=
        msg_answer::yes)
        return false;
    out = run_downloads(ctx, db, runs, view, opts);
    return true;
}

bool year_start_download(shell::context& ctx, store::database& db, download_view& view,
                         download_outcome& out, const download_options& opts) {
    const date_time today = ctx.clock->today();
    const download_run run = year_start_run(today);
    const std::string question = "Sprawdzić tabele kursów od dnia: " + dtoc(run.from) + "?";
    if (ctx.note->message(refresh_title, question, msg_icon::question, msg_buttons::yes_no) !=
        msg_answer::yes)
        return false;
    out = run_downloads(ctx, db, {run}, view, opts);
    return true;
}

std::string button_caption(std::string_view code, std::string_view name) {
    return "  " + upper(code) + "  -  " + std::string(name);
}

std::string code_of_caption(std::string_view caption) {
    const size_t b = caption.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return utf8_left(caption.substr(b), 3);
}

std::array<currency_button, currency_buttons> build_buttons(store::database& db,
                                                            const shell::settings_store& s) {
    std::array<currency_button, currency_buttons> out{};
    const std::vector<std::string> codes = newest_codes(db, currency_buttons);
    for (size_t k = 0; k < codes.size(); ++k) {
        currency_button& b = out[k];
        b.code = codes[k];
        b.caption = button_caption(codes[k], currency_name(s, codes[k]));
        b.bold = is_bold(upper(codes[k]));
        b.enabled = true;
    }
    return out;
}

rate_details details_of(const shell::settings_store& s, std::string_view code,
                        std::string_view tabela, const date_time& data, double mid) {
    rate_details d;
    d.heading = trim(code);
    d.name = currency_name(s, d.heading);
    d.number = trim(tabela);
    d.date = dtoc(data);
    d.mid = transzero(mid, "99.99999999");
    d.unit = "zł / " + d.heading;
    return d;
}

}  // namespace orb::rates
