/*
 * Checks the repair of a damaged table, from picking the file name out of the error message to the
 * closing of the program. Most cases go through the error handler: report asks the user, repairs
 * and shows the outcome, and finish then completes the shutdown. The notifier records the boxes in
 * order, so box 0 is the question and box 1 the outcome. A fixed clock makes the backup name
 * predictable. Afterwards the container is opened afresh, so the checks read what was really
 * stored in the table and its backup.
 */
#include "shell/napraw.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "shell/error_handler.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/zam_part_folder.h"

namespace orb::shell {
namespace {

using store::access;
using test::recording_notifier;

// An index or memo extension, in either case, is turned into DBF because the table is what gets
// repaired; other extensions and the case of the name stay. Fewer than two apostrophes, or nothing
// between them, give an empty name.
TEST(napraw, file_name_between_the_first_two_apostrophes) {
    struct {
        std::string message, file;
    } cases[] = {
        {"Plik 'ZAM_PART.CDX' jest uszkodzony", "ZAM_PART.DBF"},
        {"Plik 'ZAM_PART.FPT' jest uszkodzony", "ZAM_PART.DBF"},
        {"Plik 'zam_part.cdx' jest uszkodzony", "zam_part.DBF"},
        {"Plik 'TAB_KUR.DBF' jest uszkodzony - 'inny' tekst", "TAB_KUR.DBF"},
        {"Plik 'C:\\DANE\\ZAM_ARCH.CDX' jest uszkodzony", "C:\\DANE\\ZAM_ARCH.DBF"},
        {"'CEN.db'", "CEN.db"},
        {"Plik bez nazwy", ""},
        {"Tylko jeden 'apostrof", ""},
        {"Pusta nazwa ''", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(napraw_file(c.message), c.file) << c.message;
}

// Folder and extension are dropped, the name is put in upper case and the last four digits of the
// rounded seconds are added: 51234.5 becomes 51235 and then 1235, while 7 becomes 0007. The digits
// repeat every 10000 seconds, so a name can come up again.
TEST(napraw, backup_name_from_seconds_since_midnight) {
    struct {
        std::string file;
        double seconds;
        std::string backup;
    } cases[] = {
        {"ZAM_PART.DBF", 51234.5, "ZAM_PART_1235"},  // strzero rounds halves away from zero
        {"ZAM_PART.DBF", 51234.49, "ZAM_PART_1234"},
        {"zam_part.DBF", 7, "ZAM_PART_0007"},
        {"TAB_KUR.DBF", 0, "TAB_KUR_0000"},
        {"TAB_KUR.DBF", 86399, "TAB_KUR_6399"},
        {"C:\\DANE\\ZAM_ARCH.DBF", 3600, "ZAM_ARCH_3600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(napraw_backup_name(c.file, c.seconds), c.backup) << c.file << " " << c.seconds;
}

using test::data_folder;
using test::integrity;

// The handler over a context on the data folder, at 14:13:54 (51234 s).
struct rig {
    // The members depend on their order: the handler refers to ctx, which in turn points to note,
    // clock and the handler. A rig therefore must not be copied.
    data_folder data;
    recording_notifier note;
    fixed_clock clock{date_time{2026, 3, 5, 14, 13, 54}};
    context ctx;
    error_handler handler{ctx};

    rig() {
        ctx.sys_dir = data.sys_dir;
        ctx.note = &note;
        ctx.clock = &clock;
        ctx.errors = &handler;
        // Replaces the handler's pause with nothing, so the tests do not wait.
        handler.pause = [](int) {};
    }
    // Reports the damage, then finishes as the program does once the failing
    // operation has returned.
    error_action damaged(const std::string& file) {
        // The file name is passed inside the quoted message, so each case also runs through the
        // apostrophe parsing.
        error_action a = handler.report(
            {err::table_damaged, "Plik '" + file + "' jest uszkodzony", "seek", "zam_akt", 12});
        handler.finish();
        return a;
    }
};

// Lists the codes in record order, since order 0 switches the index off. It leaves the table at
// its end with no order set, so a caller must go to a record or set an order again before reading
// on.
std::vector<std::string> codes(store::table& t) {
    std::vector<std::string> out;
    t.set_order(0);
    for (t.go_top(); !t.eof(); t.skip(1)) out.push_back(t.text("KOD_PROD"));
    return out;
}

TEST(napraw, index_file_named_repairs_its_table_and_keeps_the_backup) {
    rig r;
    // The program had the table open when the damage showed.
    r.ctx.areas.set_container(r.data.open());
    ASSERT_TRUE(r.ctx.areas.container());
    r.ctx.areas.put(1, "ZMP", r.ctx.areas.container()->open("ZAM_PART", access::shared));
    r.ctx.glob_open = "NOSELECT";

    EXPECT_EQ(r.damaged("ZAM_PART.CDX"), error_action::end);
    EXPECT_TRUE(r.ctx.ending);
    EXPECT_EQ(r.ctx.glob_open, "NOSELECT");
    // The repair needs the table to itself, so the program's own areas and container have to be
    // closed as well.
    EXPECT_EQ(r.ctx.areas.container(), nullptr);

    auto boxes = r.note.messages();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].title,
              "Wymagany wyłączny dostęp do bazy danych i zapas miejsca na dysku w celu zrobienia "
              "kopii zapasowej uszkodzonej tabeli...");
    EXPECT_EQ(boxes[0].text,
              "Prawdopodobnie poważne uszkodzenie jednej z tabel bazy danych - czy mam spróbować "
              "dokonać naprawy? Bez tego i tak nie da się pracować...\n\n"
              "Plik 'ZAM_PART.CDX' jest uszkodzony\n\n"
              "Jeśli nie masz w tej chwili wyłączności na dostęp do tej tabeli to odpowiedz 'NIE' "
              "i spróbuj ponownie, po uzyskaniu go...");
    EXPECT_EQ(boxes[0].buttons, msg_buttons::yes_no);
    EXPECT_EQ(boxes[1].title, "Gotowe...");
    EXPECT_EQ(boxes[1].text,
              "Plik: ZAM_PART.DBF został naprawiony, kopia dostępna jest w pliku: ZAM_PART_1234");
    // 14:13:54 is 14 * 3600 + 13 * 60 + 54 = 51234 seconds, which gives the ending 1234.
    EXPECT_EQ(boxes[1].timeout_ms, 10000);
    EXPECT_EQ(boxes[2].title, "Zamykanie po awarii...");

    // The waiting text was shown during the work and is gone.
    bool waited = false;
    for (const auto& c : r.note.calls)
        waited = waited ||
                 (c.kind == "wait" && c.text == "C Z E K A J . . . trwa synchronizacja danych");
    EXPECT_TRUE(waited);
    EXPECT_EQ(r.note.current_wait, "");

    auto db = r.data.open();
    ASSERT_TRUE(db);
    auto t = db->open("ZAM_PART", access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 2);  // the deleted record is gone
    // KOD_PROD is 20 characters wide and text comes back padded: five letters and 15 blanks.
    EXPECT_EQ(codes(*t), (std::vector<std::string>{"AAA-1" + std::string(15, ' '),
                                                   "CCC-3" + std::string(15, ' ')}));
    t->go_top();
    EXPECT_EQ(t->number("ILOSC"), 2.5);
    EXPECT_EQ(t->date("DATA"), (date_time{2012, 6, 28}));
    // The tags work again: order 2 is kod_prod+DTOC(data).
    ASSERT_TRUE(t->set_order(2));
    // The key continues with the date, so the code alone finds the record by the beginning of its
    // key.
    EXPECT_TRUE(t->seek("CCC-3"));
    // The padding counts characters, not bytes: 11 characters and 39 blanks fill the 50 of the
    // field, although three of the letters take two bytes each in UTF-8.
    EXPECT_EQ(t->text("NAZWA"), "Część CCC-3" + std::string(39, ' '));
    EXPECT_FALSE(t->seek("BBB-2"));

    // The backup stays in the container with the same fields and the records.
    ASSERT_TRUE(db->has_table("ZAM_PART_1234"));
    EXPECT_TRUE(db->is_member("ZAM_PART_1234"));
    auto bdef = db->stored_structure("ZAM_PART_1234");
    ASSERT_TRUE(bdef);
    auto odef = db->stored_structure("ZAM_PART");
    ASSERT_EQ(bdef->fields.size(), odef->fields.size());
    for (size_t i = 0; i < bdef->fields.size(); ++i) {
        EXPECT_EQ(bdef->fields[i].name, odef->fields[i].name);
        EXPECT_EQ(bdef->fields[i].type, odef->fields[i].type);
        EXPECT_EQ(bdef->fields[i].width, odef->fields[i].width);
        EXPECT_EQ(bdef->fields[i].decimals, odef->fields[i].decimals);
    }
    auto b = db->open("ZAM_PART_1234", access::shared);
    ASSERT_TRUE(b);
    // The backup holds the same records as the repaired table, so the deleted one is missing from
    // it too.
    EXPECT_EQ(codes(*b), codes(*t));
}

// The CDX name is turned into NIE_MA.DBF first and ends in the same refusal. The single table left
// at the end shows that no backup was started.
TEST(napraw, table_not_in_the_container) {
    for (std::string file : {"NIE_MA.DBF", "NIE_MA.CDX"}) {
        rig r;
        EXPECT_EQ(r.damaged(file), error_action::end);
        auto texts = r.note.message_texts();
        ASSERT_EQ(texts.size(), 3u) << file;
        EXPECT_EQ(texts[1], "Brak wskazanej tabeli... Skontaktuj się z autorem programu...");
        EXPECT_EQ(r.note.messages()[1].title, "Nic z tego...");
        EXPECT_EQ(texts[2], "Teraz program zostanie zamknięty - uruchom go ponownie...");
        auto db = r.data.open();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->table_names().size(), 1u);
    }
}

TEST(napraw, table_another_copy_holds_is_left_untouched) {
    rig r;
    // Another copy of the program holds the table shared.
    auto other_db = r.data.open();
    ASSERT_TRUE(other_db);
    auto other = other_db->open("ZAM_PART", access::shared);
    ASSERT_TRUE(other);

    EXPECT_EQ(r.damaged("ZAM_PART.DBF"), error_action::end);
    auto texts = r.note.message_texts();
    ASSERT_EQ(texts.size(), 3u);
    // rfind from position 0 tests the beginning of the text; whatever follows the file name is
    // left open.
    EXPECT_EQ(texts[1].rfind("Nie udało się naprawić pliku: ZAM_PART.DBF", 0), 0u) << texts[1];
    other.reset();

    auto db = r.data.open();
    ASSERT_TRUE(db);
    auto t = db->open("ZAM_PART", access::shared);
    ASSERT_TRUE(t);
    // All three records, the deleted one included, show that the table was not rewritten.
    EXPECT_EQ(t->reccount(), 3);
    EXPECT_FALSE(db->has_table("ZAM_PART_1234"));
}

TEST(napraw, an_existing_backup_is_never_overwritten) {
    rig r;
    r.note.answer(msg_answer::yes);
    // Calls the repair directly, without the handler, so the program is not put into its closing
    // state and a second repair can follow.
    EXPECT_EQ(napraw(r.ctx, "Plik 'ZAM_PART.DBF' jest uszkodzony").what, napraw_result::repaired);
    // A second record, then the same moment again: the backup name is taken.
    {
        auto db = r.data.open();
        auto t = db->open("ZAM_PART", access::shared);
        ASSERT_TRUE(t);
        // Makes table and backup differ: the table now has 3 records and the backup 2, so an
        // overwritten backup would show up in the count.
        ASSERT_TRUE(t->append({{"KOD_PROD", std::string("DDD-4")}}));
    }
    // The clock has not moved, so the name ZAM_PART_1234 comes out again. The repair must give up
    // and leave both tables as they are.
    napraw_result second = napraw(r.ctx, "Plik 'ZAM_PART.DBF' jest uszkodzony");
    EXPECT_EQ(second.what, napraw_result::failed);
    auto db = r.data.open();
    auto b = db->open("ZAM_PART_1234", access::shared);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->reccount(), 2);
    auto t = db->open("ZAM_PART", access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 3);
}

// Just an index is damaged here, so no record may be lost: 3 + 400 records less the deleted one
// leave 402, in the table and in the backup.
TEST(napraw, damaged_index_page_is_rebuilt) {
    rig r;
    r.data.add_many(400);
    r.data.damage_middle_leaf("ZAM_PART#zam_par2");
    {
        // The damage shows when the index is read.
        auto db = r.data.open();
        ASSERT_TRUE(db);
        // The block closes the container before the repair, which needs exclusive access.
        EXPECT_NE(integrity(*db), "ok;");
    }

    EXPECT_EQ(r.damaged("ZAM_PART.CDX"), error_action::end);
    auto texts = r.note.message_texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1],
              "Plik: ZAM_PART.DBF został naprawiony, kopia dostępna jest w pliku: ZAM_PART_1234");

    auto db = r.data.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(integrity(*db), "ok;");
    auto t = db->open("ZAM_PART", access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 402);  // 403 less the deleted one
    ASSERT_TRUE(t->set_order(2));
    for (const char* kod : {"K00001", "K00200", "K00400", "CCC-3"})
        EXPECT_TRUE(t->seek(kod)) << kod;
    EXPECT_FALSE(t->seek("BBB-2"));
    auto b = db->open("ZAM_PART_1234", access::shared);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->reccount(), 402);
}

TEST(napraw, damaged_data_page_keeps_what_reads_and_says_what_is_missing) {
    rig r;
    r.data.add_many(400);
    r.data.damage_middle_leaf("ZAM_PART");

    EXPECT_EQ(r.damaged("ZAM_PART.DBF"), error_action::end);
    auto boxes = r.note.messages();
    // One box more than in a full repair: the missing records are reported between the success and
    // the closing.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1].text,
              "Plik: ZAM_PART.DBF został naprawiony, kopia dostępna jest w pliku: ZAM_PART_1234");
    EXPECT_EQ(boxes[3].title, "Zamykanie po awarii...");

    auto db = r.data.open();
    ASSERT_TRUE(db);
    EXPECT_EQ(integrity(*db), "ok;");
    auto t = db->open("ZAM_PART", access::shared);
    auto b = db->open("ZAM_PART_1234", access::shared);
    ASSERT_TRUE(t && b);
    // The records before and after the damaged page are there, in order.
    std::vector<std::string> kept = codes(*t);
    EXPECT_EQ(kept, codes(*b));
    // The exact loss depends on how many records share the damaged page, so the test sets bounds:
    // at least one of the 402 is lost, but fewer than 102.
    EXPECT_GT(kept.size(), 300u);
    EXPECT_LT(kept.size(), 402u);
    EXPECT_EQ(kept.front().substr(0, 5), "AAA-1");
    // K00400 lies beyond the damaged page, so reading must have gone on after it and not stopped
    // at the first error.
    EXPECT_EQ(kept.back().substr(0, 6), "K00400");
    // The records of the damaged page are counted (the count comes from an
    // index the damage did not reach) and named as missing.
    EXPECT_EQ(boxes[2].title, "Są problemy...");
    EXPECT_EQ(boxes[2].text, "Nie udało się odczytać rekordów pliku: ZAM_PART.DBF (liczba: " +
                                 std::to_string(402 - kept.size()) +
                                 ") - nie ma ich w kopii ZAM_PART_1234");
    ASSERT_TRUE(t->set_order(2));
    EXPECT_TRUE(t->seek("K00001"));
    EXPECT_TRUE(t->seek("K00400"));
}

TEST(napraw, damage_met_while_walking_an_open_table) {
    // The damage shows inside the table's own move; the repair closes that
    // very table and the program ends.
    rig r;
    r.data.add_many(400);
    r.data.damage_middle_leaf("ZAM_PART");
    // Opened with the rig's handler as its error sink, so damage met during a move goes straight
    // into the repair.
    r.ctx.areas.set_container(
        store::database::open_container(r.ctx.sys_dir, "CEN", access::shared, false, r.handler));
    ASSERT_TRUE(r.ctx.areas.container());
    r.ctx.areas.put(1, "ZMP", r.ctx.areas.container()->open("ZAM_PART", access::shared));
    store::table* t = r.ctx.areas.current();
    ASSERT_TRUE(t);
    t->go_top();
    // 500 steps are more than the 403 records, so the walk is sure to reach the damaged page. The
    // ending flag is tested before each step because t must not be used once the repair has closed
    // its table.
    for (int i = 0; i < 500 && !r.ctx.ending; ++i) t->skip(1);
    EXPECT_TRUE(r.ctx.ending);
    r.handler.finish();
    auto texts = r.note.message_texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "Plik: ZAM_PART.DBF został naprawiony, kopia dostępna jest w pliku: ZAM_PART_1234");
}

}  // namespace
}  // namespace orb::shell
