#include "shell/error_handler.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "shell/app_version.h"
#include "shell/napraw.h"

namespace orb::shell {

namespace {

constexpr int notice_ms = 4000;
const std::string rule(25, '-');

// The extra test of a row on glob_err.
enum class when { always, glob_err_on };

struct row_env {
    context& ctx;
    const error_info& e;
    const std::function<void(int)>& pause;
    std::optional<std::string> repair;  // set by the row of a damaged table
};

using row_action = error_action (*)(row_env&);

struct row {
    std::array<int, 3> numbers;  // unused places hold 0
    when test;
    row_action act;
};

msg_answer show(context& ctx, const std::string& title, const std::string& text,
                msg_icon icon = msg_icon::none, msg_buttons buttons = msg_buttons::ok,
                int timeout_ms = 0) {
    if (!ctx.note) return msg_answer::timed_out;
    return ctx.note->message(title, text, icon, buttons, timeout_ms);
}

date_time now_of(const context& ctx) {
    return ctx.clock ? ctx.clock->now() : date_time{};
}

error_action silent(row_env&) {
    return error_action::resume;
}

error_action flag_repeat(row_env& r) {
    r.ctx.rep_this = true;
    return error_action::resume;
}

error_action alias_in_use(row_env& r) {
    if (r.ctx.glob_elp > 9) {
        show(r.ctx, "Sugeruję ponowne uruchomienie programu...",
             "Błąd wywołania - zgłoś autorowi (" + r.ctx.err_info + "/" + r.ctx.glob_file + ")",
             msg_icon::none, msg_buttons::ok, notice_ms);
    } else {
        ++r.ctx.glob_elp;
    }
    return error_action::resume;
}

error_action prepared_text(row_env& r) {
    show(r.ctx, "", r.ctx.glob_er_ops);
    r.ctx.glob_er_ops = "XXX";
    return error_action::resume;
}

error_action file_locked(row_env& r) {
    show(r.ctx, "Przykro mi...", "Niestety nie udało się, spróbuj ponownie za kilka sekund...",
         msg_icon::none, msg_buttons::ok, notice_ms);
    return error_action::resume;
}

// The repair and the closing message follow in finish(), once the failing
// operation has returned and its tables can really be closed.
error_action table_damaged(row_env& r) {
    r.repair = mask_credentials(r.e.message);
    return error_action::end;
}

error_action design_mode(row_env& r) {
    show(r.ctx, "",
         "Error number: " + std::to_string(r.e.number) +
             "\nA form cannot simultaneously be open in design mode and running." +
             error_report(r.e, now_of(r.ctx)),
         msg_icon::exclamation);
    return error_action::resume;
}

error_action access_denied(row_env& r) {
    if (!r.ctx.note) return error_action::resume;
    r.ctx.note->wait("Nie mogę otworzyć tabeli " + r.ctx.glob_file);
    r.pause(1000);
    r.ctx.note->wait_clear();
    return error_action::resume;
}

error_action xls_format(row_env& r) {
    show(r.ctx, "Nic z tego...", "Plik XLS ma błędny format - nie można go wczytać...",
         msg_icon::none, msg_buttons::ok, notice_ms);
    return error_action::resume;
}

error_action minor(row_env& r) {
    show(r.ctx, "Są problemy...", "Drobny błąd ale chyba bez znaczenia...", msg_icon::none,
         msg_buttons::ok, notice_ms);
    return error_action::resume;
}

// With the cause the report names under it: a file that cannot be made, or
// a database server that cannot be reached or went away (whose tables the
// first line calls files), is then said as such.
error_action cannot_create(row_env& r) {
    std::string text =
        "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...";
    if (!r.e.message.empty()) text += "\n" + mask_credentials(r.e.message);
    show(r.ctx, "Są problemy...", text, msg_icon::none, msg_buttons::ok, notice_ms);
    return error_action::resume;
}

// The disk has no room for a file: said as such, with the file the report
// names.
error_action disk_full(row_env& r) {
    show(r.ctx, "Są problemy...", "Brak miejsca na dysku...\n" + mask_credentials(r.e.message),
         msg_icon::exclamation, msg_buttons::ok, notice_ms);
    return error_action::resume;
}

error_action read_only(row_env& r) {
    msg_answer a = show(r.ctx, "",
                        "Error number: " + std::to_string(r.e.number) +
                            "\nJeden z plików jest 'tylko do odczytu'"
                            "\nUpewnij się, czy masz pełny dostęp do plików." +
                            error_report(r.e, now_of(r.ctx)),
                        msg_icon::exclamation, msg_buttons::retry_cancel);
    // The box offers Cancel besides Retry, so a user who cannot make the file
    // writable, and a run without a user (whose boxes answer Cancel or time
    // out), are not held in the loop: the command is not run again.
    if (a == msg_answer::timed_out || a == msg_answer::cancel) return error_action::resume;
    return error_action::retry;
}

// The first matching row, from the top, decides.
const row rows[] = {
    {{err::alias_in_use}, when::always, alias_in_use},
    {{err::prepared_notice}, when::always, prepared_text},
    {{err::file_locked}, when::always, file_locked},
    {{err::record_locked}, when::always, silent},
    {{1924}, when::always, silent},
    {{err::table_damaged}, when::always, table_damaged},
    {{err::file_in_use}, when::glob_err_on, design_mode},
    {{err::file_in_use}, when::always, silent},  // reached only with glob_err false
    {{1429}, when::always, silent},
    {{err::tag_not_found}, when::always, silent},
    {{err::access_denied}, when::always, access_denied},
    {{1723}, when::always, silent},
    {{err::xls_format}, when::glob_err_on, xls_format},
    {{err::numeric_overflow}, when::glob_err_on, silent},
    {{1558}, when::glob_err_on, silent},
    {{err::bad_path}, when::glob_err_on, silent},
    {{3833}, when::always, minor},
    {{1561, 2066, 1976}, when::glob_err_on, flag_repeat},
    {{err::memo_invalid}, when::always, flag_repeat},
    {{err::cannot_create}, when::always, cannot_create},
    {{err::disk_full}, when::always, disk_full},
    {{1550, 1552, 1522}, when::always, flag_repeat},
    {{err::file_not_found}, when::always, flag_repeat},
    {{1951}, when::always, silent},
    {{err::read_only}, when::always, read_only},
};

const row* find_row(int number, bool glob_err) {
    for (const row& r : rows) {
        bool listed = false;
        for (int n : r.numbers) listed = listed || (n != 0 && n == number);
        if (!listed) continue;
        if (r.test == when::glob_err_on && !glob_err) continue;
        return &r;
    }
    return nullptr;
}

std::string two(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string error_report(const error_info& e, const date_time& now) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d.%02d.%02d", now.year, now.month, now.day);
    const std::string stamp =
        std::string(date) + " " + two(now.hour) + ":" + two(now.minute) + ":" + two(now.second);
    std::string out;
    for (const std::string& line :
         {rule, stamp, std::string(ap_name) + " " + ap_ver + " " + ap_ver_data, rule,
          "Numer błędu: " + std::to_string(e.number), "Opis błędu: " + mask_credentials(e.message),
          "Linia kodu: " + mask_credentials(e.operation),
          "Numer linii błędu: " + std::to_string(e.line), "Procedura programu: " + e.procedure})
        out += "\r" + line;
    return out;
}

std::string mask_credentials(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t scheme = text.find("://", pos);
        if (scheme == std::string::npos) break;
        size_t start = scheme + 3;
        // The authority ends at the first "/", blank, quote or line end.
        size_t end = text.find_first_of("/ \t\r\n'\"", start);
        if (end == std::string::npos) end = text.size();
        size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
        size_t colon = text.find(':', start);
        out.append(text, pos, start - pos);
        if (at != std::string::npos && at >= start && at < end && colon != std::string::npos &&
            colon < at) {
            out.append(text, start, colon + 1 - start);
            out += "***";
            out.append(text, at, end - at);
        } else {
            out.append(text, start, end - start);
        }
        pos = end;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

error_action error_handler::report(const error_info& e) {
    if (ctx_.ending) return error_action::end;

    if (!pause) pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

    if (const row* r = find_row(e.number, ctx_.glob_err)) {
        row_env env{ctx_, e, pause, std::nullopt};
        error_action a = r->act(env);
        if (env.repair) pending_repair_ = std::move(env.repair);
        return a == error_action::end ? end_program() : a;
    }

    // Any other error: the general message; Cancel ends the program.
    msg_answer a = show(ctx_, "",
                        "Error number: " + std::to_string(e.number) + "\n" +
                            mask_credentials(e.message) + error_report(e, now_of(ctx_)),
                        msg_icon::exclamation, msg_buttons::ok_cancel);
    return a == msg_answer::cancel ? end_program() : error_action::resume;
}

error_action error_handler::end_program() {
    ctx_.ending = true;
    // Closed for the program, alive for the operation still on the stack.
    retired_.push_back(std::move(ctx_.areas));
    ctx_.areas = store::session();
    // The desktop program's loop ends now; the closing follows in finish().
    if (ctx_.end_loop) ctx_.end_loop();
    return error_action::end;
}

void error_handler::finish() {
    if (finished_ || !ctx_.ending) return;
    finished_ = true;
    retired_.clear();
    ctx_.areas.close_all();
    if (pending_repair_) {
        napraw(ctx_, *pending_repair_);
        show(ctx_, "Zamykanie po awarii...",
             "Teraz program zostanie zamknięty - uruchom go ponownie...", msg_icon::none,
             msg_buttons::ok, notice_ms);
        pending_repair_.reset();
    }
}

error_handler::~error_handler() {
    finish();
}

}  // namespace orb::shell
