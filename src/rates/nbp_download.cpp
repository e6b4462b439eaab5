#include "rates/nbp_download.h"

#include <cstdio>

#include "common/dates.h"
#include "common/text.h"
#include "rates/currency_names.h"
#include "rates/rate_store.h"
#include "transfer/transfer_log.h"

namespace orb::rates {
namespace {

constexpr int last_number = 366;
constexpr size_t problems_shown = 10;

date_time jan_first(int year) {
    date_time d;
    d.year = year;
    d.month = 1;
    d.day = 1;
    return d;
}

date_time day_only(date_time d) {
    d.hour = d.minute = d.second = 0;
    return d;
}

const char* result_text(const transfer::http_outcome& o) {
    switch (o.result) {
        case transfer::http_result::loaded:
            return "OK";
        case transfer::http_result::not_found:
            return "brak";
        case transfer::http_result::timed_out:
            return "przekroczony czas";
        case transfer::http_result::unreachable:
            return "brak połączenia";
        case transfer::http_result::too_big:
            return "za duży";
        case transfer::http_result::bad_base:
            return "zły adres";
    }
    return "";
}

class walk {
  public:
    walk(shell::context& ctx, store::database& db, transfer::http_session& http,
         download_view& view, const download_options& opts)
        : ctx_(ctx),
          http_(http),
          view_(view),
          opts_(opts),
          log_(ctx.sys_dir, ctx.clock, ""),
          writer_(db) {}

    // Loads one document; false when the download has to end.
    bool load(const std::string& name, transfer::http_outcome& got) {
        got = http_.get(std::string(nbp_path) + name, opts_.watch_ms);
        ++out_.requests;
        std::string result = result_text(got);
        if (got.status > 0) result += " (HTTP " + std::to_string(got.status) + ")";
        if (!got.error.empty()) result += ": " + got.error;
        log_.write("HTTP GET", got.url, "", result, static_cast<std::int64_t>(got.body.size()));
        switch (got.result) {
            case transfer::http_result::timed_out:
                out_.end = download_end::timed_out;
                return false;
            case transfer::http_result::unreachable:
            case transfer::http_result::bad_base:
                out_.end = download_end::unreachable;
                why_ = got.result == transfer::http_result::bad_base
                           ? "Niewłaściwy adres serwera kursów (nbp_url): " + got.error
                           : "Brak połączenia z serwerem kursów " + got.url + ": " + got.error;
                return false;
            default:
                return true;
        }
    }

    // Reads and stores a loaded document; false when it stored nothing.
    bool store(const std::string& name, const std::string& body, table_kind kind) {
        auto t = read_nbp_table(body, kind);
        if (!t) {
            problem(name, "pominięta: " + t.message());
            return false;
        }
        view_.working_on(dtoc(t->published) + "  " + t->number);
        for (size_t i = 0; i < t->positions.size(); ++i) {
            const nbp_position& p = t->positions[i];
            if (!p.problem.empty())
                problem(name, "pozycja " + std::to_string(i + 1) + " (" + p.code +
                                  ") pominięta: " + p.problem);
        }
        const int stored = writer_.store(*t);
        if (stored < 0) {
            problem(name, "nie zapisana w tabeli kursów");
            return false;
        }
        if (kind == table_kind::a) {
            const int over = keep_names(ctx_.settings, *t);
            if (over > 0)
                problem(name, "ma " + std::to_string(t->positions.size()) +
                                  " pozycji: nazwy walut ponad " + std::to_string(name_slots) +
                                  " nie zostały zapamiętane");
        }
        table_read r{name, kind, t->number, t->published, stored};
        out_.read.push_back(r);
        view_.table_stored(r);
        return true;
    }

    download_outcome run(date_time from, date_time to, int start) {
        const date_time today = ctx_.clock->today();
        from = day_only(from);
        to = day_only(to);
        if (from < jan_first(today.year - 1)) from = jan_first(today.year);
        date_time last_date = from;
        int last_found = start - 1;
        for (int t = std::max(1, start); t <= last_number; ++t) {
            view_.countdown(transzero(last_number - t, "999"));
            for (date_time day = add_days(last_date, 1);
                 day.year == last_date.year && !(to < day) && !(today < day);
                 day = add_days(day, 1)) {
                const std::string a = table_name(table_kind::a, t, day);
                transfer::http_outcome got;
                if (!load(a, got)) return finish();
                if (got.result != transfer::http_result::loaded &&
                    got.result != transfer::http_result::too_big)
                    continue;
                view_.working_on(got.url);
                const bool a_stored = got.result == transfer::http_result::loaded &&
                                      store(a, got.body, table_kind::a);
                if (got.result == transfer::http_result::too_big)
                    problem(a, "pominięta: " + got.error);
                last_date = day;
                last_found = t;
                if (a_stored) {
                    const std::string c = table_name(table_kind::c, t, day);
                    if (!load(c, got)) return finish();
                    view_.working_on(got.url);
                    if (got.result == transfer::http_result::loaded)
                        store(c, got.body, table_kind::c);
                    else if (got.result == transfer::http_result::too_big)
                        problem(c, "pominięta: " + got.error);
                }
                break;
            }
            if (!(last_date < to) || t > last_found + 1) break;
        }
        return finish();
    }

  private:
    void problem(const std::string& name, const std::string& text) {
        log_.write("HTTP TABELA", name, "", text, 0);
        out_.problems.push_back(name + " " + text);
    }

    download_outcome finish() {
        if (status st = save_names(ctx_); !st)
            ctx_.note->message("Nic z tego...",
                               "Nie można zapisać listy walut WALUTY.MEM: " + st.message(),
                               msg_icon::exclamation, msg_buttons::ok, 4000);
        ctx_.note->wait_clear();
        if (!out_.problems.empty()) {
            std::string text = "Nie wszystko z tabel kursów NBP zostało zapisane:";
            for (size_t i = 0; i < out_.problems.size() && i < problems_shown; ++i)
                text += "\n" + out_.problems[i];
            if (out_.problems.size() > problems_shown)
                text += "\n... (" + std::to_string(out_.problems.size() - problems_shown) +
                        " więcej w dzienniku transferu)";
            ctx_.note->message("Nic z tego...", text, msg_icon::exclamation, msg_buttons::ok, 4000);
        }
        if (out_.end == download_end::timed_out) {
            ctx_.note->message(timeout_title, timeout_text, msg_icon::exclamation, msg_buttons::ok,
                               4000);
        } else if (out_.end == download_end::unreachable) {
            ctx_.note->message("Nic z tego...", why_, msg_icon::exclamation, msg_buttons::ok, 4000);
        }
        return std::move(out_);
    }

    shell::context& ctx_;
    transfer::http_session& http_;
    download_view& view_;
    const download_options& opts_;
    transfer::transfer_log log_;
    rate_writer writer_;
    download_outcome out_;
    std::string why_;
};

}  // namespace

std::string table_name(table_kind kind, int number, const date_time& day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%03dz%02d%02d%02d.xml", kind == table_kind::a ? 'a' : 'c',
                  number % 1000, day.year % 100, day.month, day.day);
    return buf;
}

download_outcome download_tables(shell::context& ctx, store::database& db,
                                 transfer::http_session& http, date_time from, date_time to,
                                 int start, download_view& view, const download_options& opts) {
    ctx.note->wait(wait_text);
    walk w(ctx, db, http, view, opts);
    return w.run(from, to, start);
}

}  // namespace orb::rates
