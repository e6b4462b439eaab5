#include "shell/napraw.h"

#include <filesystem>

#include "common/codepage.h"
#include "common/text.h"
#include "shell/work_areas.h"
#include "store/repair.h"

namespace orb::shell {

namespace {

const char* const question_title =
    "Wymagany wyłączny dostęp do bazy danych i zapas miejsca na dysku w celu zrobienia kopii "
    "zapasowej uszkodzonej tabeli...";

std::string question_text(const std::string& message) {
    return "Prawdopodobnie poważne uszkodzenie jednej z tabel bazy danych - czy mam spróbować "
           "dokonać naprawy? Bez tego i tak nie da się pracować...\n\n" +
           message +
           "\n\nJeśli nie masz w tej chwili wyłączności na dostęp do tej tabeli to odpowiedz "
           "'NIE' i spróbuj ponownie, po uzyskaniu go...";
}

// The file's name without folder, in either separator style.
std::string base_name(const std::string& file) {
    size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The table a file name stands for: without folder and extension, upper case.
std::string table_of(const std::string& file) {
    std::string b = base_name(file);
    size_t dot = b.rfind('.');
    if (dot != std::string::npos && dot > 0) b.resize(dot);
    return upper(b);
}

double seconds_since_midnight(const context& ctx) {
    if (!ctx.clock) return 0;
    date_time t = ctx.clock->now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second;
}

// Restores glob_open however the repair leaves.
struct open_mode_guard {
    context& ctx;
    std::string saved;
    explicit open_mode_guard(context& c) : ctx(c), saved(c.glob_open) { c.glob_open = "SELECT"; }
    ~open_mode_guard() { ctx.glob_open = saved; }
};

}  // namespace

std::string napraw_file(const std::string& message) {
    size_t first = message.find('\'');
    if (first == std::string::npos) return "";
    size_t second = message.find('\'', first + 1);
    if (second == std::string::npos) return "";
    std::string name = message.substr(first + 1, second - first - 1);
    if (name.size() >= 3) {
        std::string ext = upper(name.substr(name.size() - 3));
        if (ext == "CDX" || ext == "FPT") name.replace(name.size() - 3, 3, "DBF");
    }
    return name;
}

std::string napraw_backup_name(const std::string& file, double seconds) {
    std::string digits = strzero(seconds, 10);
    return table_of(file) + "_" + digits.substr(digits.size() - 4);
}

napraw_result napraw(context& ctx, const std::string& message) {
    napraw_result res;
    notifier* note = ctx.note;
    if (!note) return res;

    if (note->message(question_title, question_text(message), msg_icon::question,
                      msg_buttons::yes_no) != msg_answer::yes)
        return res;

    res.file = napraw_file(message);
    const std::string table = table_of(res.file);
    if (res.file.empty() || table.empty() ||
        !store::container_has_table(ctx.areas.container(), ctx.sys_dir, ctx.glob_sys, table)) {
        res.what = napraw_result::no_table;
        note->message("Nic z tego...",
                      "Brak wskazanej tabeli... Skontaktuj się z autorem programu...",
                      msg_icon::none, msg_buttons::ok, 4000);
        return res;
    }

    note->wait("C Z E K A J . . . trwa synchronizacja danych");
    res.backup = napraw_backup_name(res.file, seconds_since_midnight(ctx));

    open_mode_guard mode(ctx);
    close_work_areas(ctx);
    store::repair_outcome r = store::repair_table(ctx.sys_dir, ctx.glob_sys, table, res.backup);
    res.saved = r.saved;
    res.unreadable = r.unreadable;
    note->wait_clear();

    switch (r.what) {
        case store::repair_outcome::repaired:
            res.what = napraw_result::repaired;
            note->message("Gotowe...",
                          "Plik: " + res.file +
                              " został naprawiony, kopia dostępna jest w pliku: " + res.backup,
                          msg_icon::none, msg_buttons::ok, 10000);
            break;
        case store::repair_outcome::no_table:
            res.what = napraw_result::no_table;
            note->message("Nic z tego...",
                          "Brak wskazanej tabeli... Skontaktuj się z autorem programu...",
                          msg_icon::none, msg_buttons::ok, 4000);
            return res;
        case store::repair_outcome::failed: {
            res.what = napraw_result::failed;
            std::string text = "Nie udało się naprawić pliku: " + res.file + " - " + r.problem;
            if (r.backup_filled)
                text += "\nKopia odczytanych rekordów (" + std::to_string(r.saved) +
                        ") dostępna jest w pliku: " + res.backup;
            note->message("Nic z tego...", text, msg_icon::exclamation, msg_buttons::ok, 0);
            return res;
        }
    }

    // Records the damage kept from being read are named, not passed over.
    if (r.unreadable_unknown || r.unreadable > 0) {
        std::string what = r.unreadable_unknown
                               ? "Nie udało się odczytać części rekordów pliku: " + res.file
                               : "Nie udało się odczytać rekordów pliku: " + res.file +
                                     " (liczba: " + std::to_string(r.unreadable) + ")";
        note->message("Są problemy...", what + " - nie ma ich w kopii " + res.backup,
                      msg_icon::exclamation, msg_buttons::ok, 0);
    }
    return res;
}

}  // namespace orb::shell
