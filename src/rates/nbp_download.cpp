#include "rates/nbp_download.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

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

// One step of a download as the fetcher made it: a countdown, or a request
// with its answer and, when it loaded, the table read from it.
struct step {
    bool countdown = false;
    std::string text;  // the countdown
    std::string name;  // the document asked for
    table_kind kind = table_kind::a;
    transfer::http_outcome got;              // its body given up once read
    std::int64_t bytes = 0;                  // of the body
    std::optional<result<nbp_table>> table;  // when it loaded
};

bool ends_download(const transfer::http_outcome& got) {
    return got.result == transfer::http_result::timed_out ||
           got.result == transfer::http_result::unreachable ||
           got.result == transfer::http_result::bad_base;
}

bool found(const transfer::http_outcome& got) {
    return got.result == transfer::http_result::loaded ||
           got.result == transfer::http_result::too_big;
}

// The requests of one download, made in a thread of their own: the fetcher
// walks the numbers and days, loads each document through the session, reads
// what loaded and hands every step over in the order of the requests. Which
// document comes next depends only on what the server answered and on
// whether a table A could be read, so the walk's order of requests is the
// same as if each table were stored before the next request.
class fetcher {
  public:
    fetcher(transfer::http_session& http, int watch_ms) : http_(http), watch_ms_(watch_ms) {}
    ~fetcher() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        if (thread_.joinable()) thread_.join();
    }
    fetcher(const fetcher&) = delete;
    fetcher& operator=(const fetcher&) = delete;

    void start(date_time from, date_time to, int start, date_time today) {
        thread_ = std::thread([=, this] {
            try {
                walk(from, to, start, today);
            } catch (const std::exception& e) {
                step s;
                s.got.result = transfer::http_result::unreachable;
                s.got.error = e.what();
                push(std::move(s));
            }
            std::lock_guard<std::mutex> l(m_);
            done_ = true;
            ready_.notify_one();
        });
    }

    // Whether next would answer at once.
    bool ready() {
        std::lock_guard<std::mutex> l(m_);
        return !steps_.empty() || done_;
    }

    // The next step; false when there are no more.
    bool next(step& out) {
        std::unique_lock<std::mutex> l(m_);
        ready_.wait(l, [this] { return !steps_.empty() || done_; });
        if (steps_.empty()) return false;
        out = std::move(steps_.front());
        steps_.pop_front();
        return true;
    }

  private:
    bool push(step s) {
        std::lock_guard<std::mutex> l(m_);
        if (stop_) return false;
        steps_.push_back(std::move(s));
        ready_.notify_one();
        return true;
    }

    // Loads and reads one document; false when the download has to end
    // (or the walk was given up).
    bool load(table_kind kind, int number, const date_time& day, step& s) {
        s.name = table_name(kind, number, day);
        s.kind = kind;
        s.got = http_.get(std::string(nbp_path) + s.name, watch_ms_);
        s.bytes = static_cast<std::int64_t>(s.got.body.size());
        if (s.got.result == transfer::http_result::loaded) {
            s.table.emplace(read_nbp_table(s.got.body, kind));
            s.got.body.clear();
        }
        return !ends_download(s.got);
    }

    void walk(date_time from, date_time to, int start, const date_time& today) {
        date_time last_date = from;
        int last_found = start - 1;
        for (int t = std::max(1, start); t <= last_number; ++t) {
            step count;
            count.countdown = true;
            count.text = transzero(last_number - t, "999");
            if (!push(std::move(count))) return;
            for (date_time day = add_days(last_date, 1);
                 day.year == last_date.year && !(to < day) && !(today < day);
                 day = add_days(day, 1)) {
                step a;
                const bool go_on = load(table_kind::a, t, day, a);
                const bool a_found = found(a.got);
                const bool a_read = a.table && a.table->ok();
                if (!push(std::move(a)) || !go_on) return;
                if (!a_found) continue;
                last_date = day;
                last_found = t;
                if (a_read) {
                    step c;
                    const bool c_go_on = load(table_kind::c, t, day, c);
                    if (!push(std::move(c)) || !c_go_on) return;
                }
                break;
            }
            if (!(last_date < to) || t > last_found + 1) break;
        }
    }

    transfer::http_session& http_;
    const int watch_ms_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable ready_;
    std::deque<step> steps_;
    bool done_ = false;
    bool stop_ = false;
};

// The download on the calling thread: it takes the fetcher's steps in order,
// writes the transfer log, shows the progress, stores the tables and keeps
// the names, so the view, the settings, the notifier and the database are
// used from the calling thread only, while the next documents are fetched.
//
// Every table is stored in one transaction of its own, undone whole when a
// write fails, except that while the fetcher is ahead (a near server) the
// tables stored one after another share a transaction, committed when the
// walk would wait for the next document, after group_time and at the end:
// a catch-up then does not pay a commit per table, and on a line slower than
// storing (every real one) each table is still committed on its own before
// the next one comes. When a write fails in a shared transaction, the tables
// stored before it there are written again, each in its own, so that a
// failed write still undoes only its own table.
class walk {
  public:
    walk(shell::context& ctx, store::database& db, transfer::http_session& http,
         download_view& view, const download_options& opts)
        : ctx_(ctx),
          db_(db),
          view_(view),
          log_(ctx.sys_dir, ctx.clock, ""),
          writer_(db),
          fetch_(http, opts.watch_ms) {}
    // Only when run did not come to its end (an exception): what the shared
    // transaction holds is whole tables.
    ~walk() {
        if (in_group_) db_.commit();
    }
    walk(const walk&) = delete;
    walk& operator=(const walk&) = delete;

    download_outcome run(date_time from, date_time to, int start) {
        const date_time today = ctx_.clock->today();
        from = day_only(from);
        to = day_only(to);
        if (from < jan_first(today.year - 1)) from = jan_first(today.year);
        fetch_.start(from, to, start, today);
        bool a_stored = false;
        step s;
        for (;;) {
            if (in_group_ && (!fetch_.ready() || group_clock::now() - group_start_ >= group_time))
                commit_group();
            if (!fetch_.next(s)) break;
            if (s.countdown) {
                view_.countdown(s.text);
                continue;
            }
            if (!logged(s)) break;
            if (s.kind == table_kind::a ? !found(s.got) : !a_stored) {
                // A day without table A; or a table C whose table A was read
                // but could not be stored: it is left as well.
                continue;
            }
            // The address of a table C shows whether it was found or not.
            view_.working_on(s.got.url);
            if (!found(s.got)) continue;
            bool stored = false;
            if (s.table)
                stored = store(s.name, *s.table, s.kind);
            else
                problem(s.name, "pominięta: " + s.got.error);
            if (s.kind == table_kind::a) a_stored = stored;
        }
        commit_group();
        return finish();
    }

  private:
    // The request's line in the transfer log; false when the download has to
    // end.
    bool logged(const step& s) {
        const transfer::http_outcome& got = s.got;
        ++out_.requests;
        std::string result = result_text(got);
        if (got.status > 0) result += " (HTTP " + std::to_string(got.status) + ")";
        if (!got.error.empty()) result += ": " + got.error;
        log_.write("HTTP GET", got.url, "", result, s.bytes);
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

    // Stores a table read from a loaded document; false when it stored
    // nothing.
    bool store(const std::string& name, const result<nbp_table>& t, table_kind kind) {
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
        if (!in_group_) {
            in_group_ = db_.begin();
            group_start_ = group_clock::now();
        }
        const int stored = writer_.store(*t);
        if (stored < 0) {
            // The failed write undid the shared transaction.
            if (in_group_) {
                in_group_ = false;
                write_group_again();
            }
            problem(name, "nie zapisana w tabeli kursów");
            return false;
        }
        if (in_group_) group_.push_back({name, *t});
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

    void commit_group() {
        if (!in_group_) return;
        in_group_ = false;
        if (db_.commit())
            group_.clear();
        else
            write_group_again();
    }

    // Writes the tables of a shared transaction that was undone, each in a
    // transaction of its own.
    void write_group_again() {
        for (const grouped& g : group_) {
            if (writer_.store(g.table) >= 0) continue;
            problem(g.name, "nie zapisana w tabeli kursów");
            std::erase_if(out_.read, [&](const table_read& r) { return r.name == g.name; });
        }
        group_.clear();
    }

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

    using group_clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds group_time{250};
    struct grouped {
        std::string name;
        nbp_table table;
    };

    shell::context& ctx_;
    store::database& db_;
    download_view& view_;
    transfer::transfer_log log_;
    rate_writer writer_;
    download_outcome out_;
    std::string why_;
    // The tables stored in the open shared transaction.
    std::vector<grouped> group_;
    bool in_group_ = false;
    group_clock::time_point group_start_;
    // Last: its thread ends before anything it hands over is gone.
    fetcher fetch_;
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
