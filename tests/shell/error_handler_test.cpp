#include "shell/error_handler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/console_notifier.h"
#include "store/database.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

using test::recording_notifier;

// A handler over a fresh context with a recording notifier and a fixed clock.
struct rig {
    recording_notifier note;
    fixed_clock clock{date_time{2026, 3, 5, 7, 8, 9}};
    context ctx;
    error_handler handler{ctx};
    std::vector<int> pauses;

    rig() {
        ctx.note = &note;
        ctx.clock = &clock;
        ctx.errors = &handler;
        handler.pause = [this](int ms) { pauses.push_back(ms); };
    }
    error_action report(int number, std::string message = "opis", std::string op = "polecenie",
                        std::string proc = "procedura", int line = 7) {
        return handler.report({number, std::move(message), std::move(op), std::move(proc), line});
    }
};

// Splits at every line break (carriage return or new line).
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\r' || c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

enum class shows { nothing, box, general, wait };

struct row_case {
    int number;
    bool glob_err;
    shows what;
    std::string title;
    std::string text;  // the whole text of a box; for general: unused
    int timeout_ms;
    bool repeat;  // rep_this set afterwards
    error_action action;
};

const std::string err_msg = "opis";

const row_case row_cases[] = {
    {24, true, shows::nothing, "", "", 0, false, error_action::resume},
    {108, true, shows::box, "Przykro mi...",
     "Niestety nie udało się, spróbuj ponownie za kilka sekund...", 4000, false,
     error_action::resume},
    {108, false, shows::box, "Przykro mi...",
     "Niestety nie udało się, spróbuj ponownie za kilka sekund...", 4000, false,
     error_action::resume},
    {109, true, shows::nothing, "", "", 0, false, error_action::resume},
    {1924, false, shows::nothing, "", "", 0, false, error_action::resume},
    {3, false, shows::nothing, "", "", 0, false, error_action::resume},
    {1429, true, shows::nothing, "", "", 0, false, error_action::resume},
    {1683, true, shows::nothing, "", "", 0, false, error_action::resume},
    {1683, false, shows::nothing, "", "", 0, false, error_action::resume},
    {1705, false, shows::wait, "", "Nie mogę otworzyć tabeli ZAM_PART", 0, false,
     error_action::resume},
    {1723, true, shows::nothing, "", "", 0, false, error_action::resume},
    {1661, true, shows::box, "Nic z tego...", "Plik XLS ma błędny format - nie można go wczytać...",
     4000, false, error_action::resume},
    {1661, false, shows::general, "", "", 0, false, error_action::resume},
    {39, true, shows::nothing, "", "", 0, false, error_action::resume},
    {39, false, shows::general, "", "", 0, false, error_action::resume},
    {1558, true, shows::nothing, "", "", 0, false, error_action::resume},
    {1558, false, shows::general, "", "", 0, false, error_action::resume},
    {202, true, shows::nothing, "", "", 0, false, error_action::resume},
    {202, false, shows::general, "", "", 0, false, error_action::resume},
    {3833, false, shows::box, "Są problemy...", "Drobny błąd ale chyba bez znaczenia...", 4000,
     false, error_action::resume},
    {1561, true, shows::nothing, "", "", 0, true, error_action::resume},
    {2066, true, shows::nothing, "", "", 0, true, error_action::resume},
    {1976, true, shows::nothing, "", "", 0, true, error_action::resume},
    {1561, false, shows::general, "", "", 0, false, error_action::resume},
    {2066, false, shows::general, "", "", 0, false, error_action::resume},
    {1976, false, shows::general, "", "", 0, false, error_action::resume},
    {41, false, shows::nothing, "", "", 0, true, error_action::resume},
    {1426, true, shows::box, "Są problemy...",
     "Nie mogę utworzyć pliku, prawdopodobnie już istnieje i nie jest dostępny...\nopis", 4000,
     false, error_action::resume},
    {1550, false, shows::nothing, "", "", 0, true, error_action::resume},
    {1552, true, shows::nothing, "", "", 0, true, error_action::resume},
    {1522, false, shows::nothing, "", "", 0, true, error_action::resume},
    {1, false, shows::nothing, "", "", 0, true, error_action::resume},
    {1, true, shows::nothing, "", "", 0, true, error_action::resume},
    {1951, true, shows::nothing, "", "", 0, false, error_action::resume},
    {0, true, shows::general, "", "", 0, false, error_action::resume},
    {12, true, shows::general, "", "", 0, false, error_action::resume},
    {110, false, shows::general, "", "", 0, false, error_action::resume},
};

TEST(error_handler, each_row_of_the_table) {
    for (const row_case& c : row_cases) {
        SCOPED_TRACE("error " + std::to_string(c.number) + " glob_err " +
                     (c.glob_err ? "true" : "false"));
        rig r;
        r.ctx.glob_err = c.glob_err;
        r.ctx.glob_file = "ZAM_PART";
        EXPECT_EQ(r.report(c.number, err_msg), c.action);
        EXPECT_EQ(r.ctx.rep_this, c.repeat);
        EXPECT_FALSE(r.ctx.ending);
        auto boxes = r.note.messages();
        switch (c.what) {
            case shows::nothing:
                EXPECT_TRUE(r.note.calls.empty());
                break;
            case shows::box:
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(r.note.calls.size(), 1u);
                EXPECT_EQ(boxes[0].title, c.title);
                EXPECT_EQ(boxes[0].text, c.text);
                EXPECT_EQ(boxes[0].timeout_ms, c.timeout_ms);
                EXPECT_EQ(boxes[0].buttons, msg_buttons::ok);
                break;
            case shows::general: {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].buttons, msg_buttons::ok_cancel);
                EXPECT_EQ(boxes[0].icon, msg_icon::exclamation);
                EXPECT_EQ(boxes[0].timeout_ms, 0);
                auto lines = lines_of(boxes[0].text);
                ASSERT_GE(lines.size(), 2u);
                EXPECT_EQ(lines[0], "Error number: " + std::to_string(c.number));
                EXPECT_EQ(lines[1], err_msg);
                break;
            }
            case shows::wait:
                ASSERT_EQ(r.note.calls.size(), 2u);
                EXPECT_EQ(r.note.calls[0].kind, "wait");
                EXPECT_EQ(r.note.calls[0].text, c.text);
                EXPECT_EQ(r.note.calls[1].kind, "wait_clear");
                EXPECT_EQ(r.pauses, std::vector<int>{1000});
                break;
        }
        if (c.what != shows::wait) {
            EXPECT_TRUE(r.pauses.empty());
        }
    }
}

TEST(error_handler, general_message_ends_with_the_report_block) {
    rig r;
    EXPECT_EQ(r.report(777, "Coś poszło źle", "replace cena with 1", "zam_dod", 42),
              error_action::resume);
    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Error number: 777\nCoś poszło źle"
              "\r-------------------------"
              "\r2026.03.05 07:08:09"
              "\rDravel-ORB_TARIF v.1.14 2012.06.28"
              "\r-------------------------"
              "\rNumer błędu: 777"
              "\rOpis błędu: Coś poszło źle"
              "\rLinia kodu: replace cena with 1"
              "\rNumer linii błędu: 42"
              "\rProcedura programu: zam_dod");
}

TEST(error_handler, cancel_of_the_general_message_ends_the_program) {
    rig r;
    r.note.answer(msg_answer::cancel);
    EXPECT_EQ(r.report(777), error_action::end);
    EXPECT_TRUE(r.ctx.ending);
    // Once ending, nothing more is shown and every report ends.
    EXPECT_EQ(r.report(108), error_action::end);
    EXPECT_EQ(r.report(777), error_action::end);
    EXPECT_EQ(r.note.messages().size(), 1u);
}

TEST(error_handler, design_mode_message_with_glob_err_true) {
    rig r;
    EXPECT_EQ(r.report(3, "Plik w użyciu", "use ZAM_PART", "open_dbc", 3), error_action::resume);
    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, msg_icon::exclamation);
    EXPECT_EQ(boxes[0].buttons, msg_buttons::ok);
    auto lines = lines_of(boxes[0].text);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Error number: 3");
    EXPECT_EQ(lines[1], "A form cannot simultaneously be open in design mode and running.");
    EXPECT_EQ(lines[2], std::string(25, '-'));
    EXPECT_EQ(lines[6], "Numer błędu: 3");
    EXPECT_EQ(lines[10], "Procedura programu: open_dbc");
}

TEST(error_handler, first_ten_alias_errors_are_silent_the_eleventh_is_shown) {
    rig r;
    r.ctx.err_info = "ZMA";
    r.ctx.glob_file = "ZAM_ARCH";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.report(24), error_action::resume);
    EXPECT_TRUE(r.note.calls.empty());
    EXPECT_EQ(r.ctx.glob_elp, 10);

    EXPECT_EQ(r.report(24), error_action::resume);
    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Sugeruję ponowne uruchomienie programu...");
    EXPECT_EQ(boxes[0].text, "Błąd wywołania - zgłoś autorowi (ZMA/ZAM_ARCH)");
    EXPECT_EQ(boxes[0].timeout_ms, 4000);
    r.report(24);  // each further one is shown too
    EXPECT_EQ(r.note.messages().size(), 2u);

    // A successful open_dbc sets the counter back to 0: ten silent ones again.
    r.ctx.glob_elp = 0;
    for (int i = 0; i < 10; ++i) r.report(24);
    EXPECT_EQ(r.note.messages().size(), 2u);
    r.report(24);
    EXPECT_EQ(r.note.messages().size(), 3u);
}

TEST(error_handler, prepared_text_for_1231_is_shown_then_marked_used) {
    rig r;
    r.ctx.glob_er_ops = "Nie można usunąć pozycji zamówienia";
    EXPECT_EQ(r.report(1231), error_action::resume);
    ASSERT_EQ(r.note.message_texts(),
              std::vector<std::string>{"Nie można usunąć pozycji zamówienia"});
    EXPECT_EQ(r.ctx.glob_er_ops, "XXX");
}

TEST(error_handler, read_only_file_retries_until_it_is_writable) {
    // A command that fails while the file is read-only and asks the handler
    // each time, as the engine does.
    rig r;
    bool read_only = true;
    int runs = 0;
    auto command = [&] {
        while (true) {
            ++runs;
            if (!read_only) return true;
            if (r.report(1718, "Plik 'ZAM_ARCH.DBF' jest tylko do odczytu") != error_action::retry)
                return false;
            if (r.note.messages().size() == 3) read_only = false;  // the user fixed it
        }
    };
    EXPECT_TRUE(command());
    EXPECT_EQ(runs, 4);
    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].icon, msg_icon::exclamation);
    EXPECT_EQ(boxes[0].buttons, msg_buttons::retry_cancel);
    auto lines = lines_of(boxes[0].text);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Error number: 1718");
    EXPECT_EQ(lines[1], "Jeden z plików jest 'tylko do odczytu'");
    EXPECT_EQ(lines[2], "Upewnij się, czy masz pełny dostęp do plików.");
    EXPECT_EQ(lines[3], std::string(25, '-'));
}

TEST(error_handler, read_only_retry_ends_when_nobody_answers) {
    for (msg_answer a : {msg_answer::timed_out, msg_answer::cancel}) {
        rig r;
        r.note.answer(a);
        EXPECT_EQ(r.report(1718), error_action::resume);
        EXPECT_FALSE(r.ctx.ending);
    }
    // The command-line program's notifier, even with --yes, does not retry.
    std::ostringstream out;
    console_notifier console(true, out);
    rig r;
    r.ctx.note = &console;
    EXPECT_EQ(r.report(1718), error_action::resume);
    EXPECT_NE(out.str().find("Error number: 1718"), std::string::npos);
}

TEST(error_handler, refusing_the_repair_still_ends_the_program) {
    rig r;
    r.ctx.glob_open = "NOSELECT";
    r.note.answer(msg_answer::no);
    EXPECT_EQ(r.report(2091, "Plik 'ZAM_PART.CDX' jest uszkodzony"), error_action::end);
    EXPECT_TRUE(r.ctx.ending);
    r.handler.finish();  // what the program does once the failing operation has returned
    EXPECT_EQ(r.ctx.glob_open, "NOSELECT");
    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].buttons, msg_buttons::yes_no);
    EXPECT_EQ(boxes[1].title, "Zamykanie po awarii...");
    EXPECT_EQ(boxes[1].text, "Teraz program zostanie zamknięty - uruchom go ponownie...");
    EXPECT_EQ(boxes[1].timeout_ms, 4000);
}

TEST(error_handler, masks_passwords_in_addresses) {
    struct {
        std::string in, out;
    } cases[] = {
        {"ftp://jan:tajne@ftp.example.com/kat/", "ftp://jan:***@ftp.example.com/kat/"},
        {"Brak połączenia z 'ftp://u:p@h:21/x' i http://a:b@c",
         "Brak połączenia z 'ftp://u:***@h:21/x' i http://a:***@c"},
        {"ftp://ftp.example.com:21/kat/", "ftp://ftp.example.com:21/kat/"},
        {"ftp://jan@ftp.example.com/", "ftp://jan@ftp.example.com/"},
        {"bez adresu: a@b", "bez adresu: a@b"},
        {"ftp://", "ftp://"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(mask_credentials(c.in), c.out) << c.in;

    rig r;
    r.report(777, "Nie udało się: ftp://jan:tajne@ftp.example.com/", "ftp://jan:tajne@h/");
    ASSERT_EQ(r.note.messages().size(), 1u);
    EXPECT_EQ(r.note.messages()[0].text.find("tajne"), std::string::npos);
}

TEST(error_handler, ending_inside_a_table_operation_closes_the_tables_safely) {
    // The engine reports from inside a table's own operation; ending the
    // program there closes that very table.
    test::temp_dir dir;
    rig r;
    r.ctx.sys_dir = dir.str() + "/";
    r.ctx.areas.set_container(store::database::open_container(
        r.ctx.sys_dir, "CEN", store::access::shared, true, r.handler));
    store::database* db = r.ctx.areas.container();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->create_table({"T1", {{"KOD", 'C', 3, 0}}, {}}));
    r.ctx.areas.put(1, "T1", db->open("T1", store::access::shared));
    store::table* t = r.ctx.areas.current();
    ASSERT_TRUE(t);

    r.ctx.glob_err = false;  // a value that does not fit gets the general message
    r.note.answer(msg_answer::cancel);
    EXPECT_FALSE(t->append({{"KOD", std::string("ABCD")}}));
    EXPECT_TRUE(r.ctx.ending);
    EXPECT_EQ(r.ctx.areas.container(), nullptr);
    EXPECT_EQ(r.ctx.areas.current(), nullptr);
    // The caller's table stays usable until the handler finishes; its
    // further errors end quietly.
    EXPECT_FALSE(t->append({{"KOD", std::string("WXYZ")}}));
    t->go_top();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(r.note.messages().size(), 1u);
    r.handler.finish();
    // The table's lock went with it: another opener may hold it exclusively.
    null_error_sink quiet;
    auto again =
        store::database::open_container(r.ctx.sys_dir, "CEN", store::access::shared, false, quiet);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->open("T1", store::access::exclusive));
}

}  // namespace
}  // namespace orb::shell
