// The merge of an import into a list that already holds items: updates by
// code, items the file does not name kept, cena_old and the dates, and what
// the import shows along the way and when it fails.
#include "pricelist/import/import_merge.h"

#include <gtest/gtest.h>

#include "support/import_folder.h"

namespace orb::test {
namespace {

// A "D" line: flag, code, price in hundredths, name.
std::string d_line(char flag, const std::string& code, const std::string& price,
                   const std::string& name) {
    std::string l(150, ' ');
    l[0] = flag;
    l.replace(1, code.size(), code);
    l.replace(19 + 10 - price.size(), price.size(), price);
    l.replace(52, 2, "01");
    l.replace(54, name.size(), name);
    return l + "\r\n";
}

struct import_merge_test : ::testing::Test {
    import_folder f;
    void SetUp() override { f.set_list(1, "D", "d.txt"); }
};

TEST_F(import_merge_test, updates_by_code_adds_new_ones_and_keeps_the_rest) {
    // An item the file does not name, and one it names in lower case.
    f.add("CENY_DB", {{"KOD_PROD", std::string("OLD-1")},
                      {"CENA_D", 5.0},
                      {"DATA_REJ", date_time{2025, 1, 2}},
                      {"DATA_UPD", date_time{2025, 6, 7}}});
    f.add("CENY_DB", {{"KOD_PROD", std::string("ABC-1")},
                      {"NAZWA", std::string("Stara")},
                      {"CENA_D", 7.0},
                      {"DATA_REJ", date_time{2025, 1, 2}},
                      {"DATA_UPD", date_time{2025, 6, 7}}});
    f.write_file("d.txt",
                 d_line(' ', "abc-1", "1250", "Nowa") + d_line(' ', "NEW-1", "300", "Nowy"));
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 2");
    auto rows = f.rows("CENY_DB");
    ASSERT_EQ(rows.size(), 3u);
    // Kept as it was.
    EXPECT_EQ(cell(rows["OLD-1"], "CENA_D"), "5");
    EXPECT_EQ(cell(rows["OLD-1"], "DATA_UPD"), "2025.06.07");
    // Updated under its stored code; registration date kept, old price kept.
    EXPECT_EQ(cell(rows["ABC-1"], "NAZWA"), "Nowa");
    EXPECT_EQ(cell(rows["ABC-1"], "CENA_D"), "12.5");
    EXPECT_EQ(cell(rows["ABC-1"], "CENA_OLD"), "7");
    EXPECT_EQ(cell(rows["ABC-1"], "DATA_REJ"), "2025.01.02");
    EXPECT_EQ(cell(rows["ABC-1"], "DATA_UPD"), "2026.03.14");
    // Added.
    EXPECT_EQ(cell(rows["NEW-1"], "DATA_REJ"), "2026.03.14");
    EXPECT_EQ(cell(rows["NEW-1"], "CENA_OLD"), "0");
    EXPECT_TRUE(f.sink.reports.empty());
}

TEST_F(import_merge_test, the_same_file_twice_adds_nothing_and_cena_old_becomes_the_price) {
    f.write_file("d.txt", d_line(' ', "A-1", "1000", "A") + d_line(' ', "A-2", "2000", "B"));
    ASSERT_TRUE(f.run());
    f.clock.set(date_time{2026, 3, 20, 9, 0, 0});
    ASSERT_TRUE(f.run());
    auto rows = f.rows("CENY_DB");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [code, r] : rows) {
        EXPECT_EQ(cell(r, "CENA_OLD"), cell(r, "CENA_D")) << code;
        EXPECT_EQ(cell(r, "DATA_REJ"), "2026.03.14") << code;
        EXPECT_EQ(cell(r, "DATA_UPD"), "2026.03.20") << code;
    }
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 2");
}

TEST_F(import_merge_test, a_code_twice_in_one_file_is_one_item_with_the_later_values) {
    f.write_file("d.txt",
                 d_line(' ', "R-1", "100", "Pierwszy") + d_line(' ', "r-1", "200", "Drugi"));
    ASSERT_TRUE(f.run());
    auto rows = f.rows("CENY_DB");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(cell(rows["R-1"], "NAZWA"), "Drugi");
    EXPECT_EQ(cell(rows["R-1"], "CENA_D"), "2");
    EXPECT_EQ(cell(rows["R-1"], "CENA_OLD"), "1");
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 2");
}

TEST_F(import_merge_test, a_deleted_item_is_not_updated_a_new_one_is_added) {
    f.add("CENY_DB", {{"KOD_PROD", std::string("DEL-1")}, {"CENA_D", 1.0}});
    {
        auto db = f.open();
        auto t = db->open("CENY_DB", store::access::shared);
        t->go_top();
        ASSERT_TRUE(t->remove());
    }
    f.write_file("d.txt", d_line(' ', "DEL-1", "900", "Znowu"));
    ASSERT_TRUE(f.run());
    auto db = f.open();
    auto t = db->open("CENY_DB", store::access::shared);
    EXPECT_EQ(t->reccount(), 2);
    auto rows = f.rows("CENY_DB");
    EXPECT_EQ(cell(rows["DEL-1"], "CENA_D"), "9");
}

TEST_F(import_merge_test, shows_the_question_the_wait_message_progress_and_the_closing_message) {
    f.write_file("d.txt", d_line(' ', "A-1", "100", "A") + d_line(' ', "A-2", "100", "B"));
    ASSERT_TRUE(f.run());
    std::vector<std::string> seen;
    for (const auto& c : f.note.calls) seen.push_back(c.kind + ":" + c.title + ":" + c.text);
    const std::vector<std::string> want = {
        "message:Aktualizacja cennika:Czy rzeczywiście chcesz zaktualizować cennik?",
        "wait::Import cennika, czekaj...",
        "progress::1",
        "progress::2",
        "progress::",
        "wait_clear::",
        "message:Gotowe...:Pozycji zaktualizowanych: 2"};
    EXPECT_EQ(seen, want);
    const auto msgs = f.note.messages();
    EXPECT_EQ(msgs.front().buttons, msg_buttons::yes_no);
    EXPECT_EQ(msgs.front().timeout_ms, 0);
    EXPECT_EQ(msgs.back().timeout_ms, 4000);
}

TEST_F(import_merge_test, progress_counts_down_as_each_format_shows_it) {
    struct progress_case {
        std::string letter, file;
        std::vector<std::string> labels;
    };
    const progress_case cases[] = {
        {"N", "cennik_n.txt", {"3", "1", ""}},
        {"Z", "cennik_z.txt", {"czekaj...", "3", "1", ""}},
        {"M", "cennik_m.txt", {"1", "2", ""}},
    };
    for (const auto& c : cases) {
        import_folder g;
        g.copy_fixture(c.file);
        g.set_list(3, c.letter, c.file);
        ASSERT_TRUE(g.run(3));
        std::vector<std::string> labels;
        for (const auto& call : g.note.calls)
            if (call.kind == "progress") labels.push_back(call.text);
        EXPECT_EQ(labels, c.labels) << c.letter;
    }
    EXPECT_EQ(pricelist::with_thousands(0), "0");
    EXPECT_EQ(pricelist::with_thousands(999), "999");
    EXPECT_EQ(pricelist::with_thousands(12345), "12,345");
    EXPECT_EQ(pricelist::with_thousands(1234567), "1,234,567");
}

TEST_F(import_merge_test, answering_no_writes_nothing_and_shows_nothing_more) {
    f.write_file("d.txt", d_line(' ', "A-1", "100", "A"));
    f.note.answer(msg_answer::no);
    EXPECT_FALSE(pricelist::import_cennika(f.ctx, 1));
    EXPECT_EQ(f.note.calls.size(), 1u);
    EXPECT_TRUE(f.rows("CENY_DB").empty());
}

TEST_F(import_merge_test, a_letter_that_is_no_format_reports_zero) {
    f.write_file("d.txt", d_line(' ', "A-1", "100", "A"));
    f.set_list(4, "X", "d.txt");
    ASSERT_TRUE(f.run(4));
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 0");
    EXPECT_TRUE(f.rows("CENY_DB").empty());
}

TEST_F(import_merge_test, a_format_without_its_file_says_so_and_writes_nothing) {
    // Staged formats as well as the block ones: a missing source is a
    // failure, never an import of nothing.
    for (const char* letter : {"P", "C", "M", "D", "N", "Z", "S", "U", "V", "F"}) {
        import_folder g;
        g.set_list(1, letter, "missing.txt");
        EXPECT_FALSE(g.run()) << letter;
        const auto msgs = g.note.messages();
        ASSERT_EQ(msgs.size(), 2u) << letter;
        EXPECT_EQ(msgs[1].title, "Nic z tego...");
        EXPECT_EQ(msgs[1].text, "Nie mogę otworzyć pliku źródłowego...");
        EXPECT_EQ(msgs[1].timeout_ms, 0);
        EXPECT_EQ(g.note.current_wait, "");
    }
}

TEST_F(import_merge_test, a_block_file_cut_short_keeps_the_whole_blocks) {
    std::string bytes = test::temp_dir::read(fixture("import/cennik_m.txt"));
    bytes.resize(148 + 100);  // the second block cut in the middle
    f.write_file("m.txt", bytes);
    f.set_list(1, "M", "m.txt");
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 1");
    auto rows = f.rows("CENY_MB");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.count("M-1"));
}

TEST_F(import_merge_test, a_workbook_that_cannot_be_read_goes_to_the_error_handler) {
    // A workbook cut short, one with a few bytes changed, and a text file.
    for (const char* file : {"mtcars_cut.xls", "mtcars_damaged.xls", "cennik_d.txt"}) {
        import_folder g;
        g.copy_fixture(file);
        g.set_list(1, "U", file);
        EXPECT_FALSE(g.run()) << file;
        ASSERT_EQ(g.sink.reports.size(), 1u) << file;
        EXPECT_EQ(g.sink.reports[0].number, err::xls_format);
        EXPECT_EQ(g.sink.reports[0].message, "Plik XLS ma błędny format - nie można go wczytać...");
        EXPECT_EQ(g.closing(), "");
        EXPECT_EQ(g.note.current_wait, "");
        EXPECT_TRUE(g.rows("CENY_SU").empty());
    }
}

TEST_F(import_merge_test, a_staging_table_that_cannot_be_had_ends_the_import) {
    f.copy_fixture("cennik_n.txt");
    f.set_list(1, "N", "cennik_n.txt");
    // Another copy holds the staging table.
    auto other = f.open();
    auto held = other->open("IMP_NISC", store::access::exclusive);
    ASSERT_TRUE(held);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.closing(), "");
    EXPECT_EQ(f.note.current_wait, "");
    EXPECT_FALSE(f.sink.reports.empty());
    held.reset();
    EXPECT_TRUE(f.rows("CENY_NS").empty());
}

TEST_F(import_merge_test, the_staging_table_is_left_empty_and_free) {
    f.copy_fixture("cennik_s.txt");
    f.set_list(1, "S", "cennik_s.txt");
    ASSERT_TRUE(f.run());
    EXPECT_FALSE(f.ctx.areas.used("IMP_SAAB"));
    auto db = f.open();
    auto t = db->open("IMP_SAAB", store::access::exclusive);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 0);
}

TEST_F(import_merge_test, a_value_too_big_is_reported_and_the_other_records_are_written) {
    // 10 digits in hundredths make 11 characters with the point: more than
    // CENA_D (10.2) holds.
    f.write_file("d.txt", d_line(' ', "A-1", "100", "A") + d_line(' ', "BIG", "9999999999", "B") +
                              d_line(' ', "A-3", "300", "C"));
    ASSERT_TRUE(f.run());
    ASSERT_EQ(f.sink.reports.size(), 1u);
    EXPECT_EQ(f.sink.reports[0].number, err::numeric_overflow);
    auto rows = f.rows("CENY_DB");
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows.count("BIG"));
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 2");
}

TEST_F(import_merge_test, when_the_handler_ends_the_program_what_was_written_stays) {
    f.sink.answer = error_action::end;
    f.write_file("d.txt", d_line(' ', "A-1", "100", "A") + d_line(' ', "BIG", "9999999999", "B") +
                              d_line(' ', "A-3", "300", "C"));
    EXPECT_FALSE(f.run());
    auto rows = f.rows("CENY_DB");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows.count("A-1"));
}

TEST_F(import_merge_test, ending_mid_file_stops_at_that_record_though_lines_after_it_were_read) {
    // Lines are read ahead of the writes: those after the failing record must
    // still be left out, and the progress stops where the import stopped.
    f.sink.answer = error_action::end;
    std::string data;
    for (int i = 1; i <= 3000; ++i)
        data += d_line(' ', "A-" + std::to_string(i), i == 1500 ? "9999999999" : "100", "N");
    f.write_file("d.txt", data);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.sink.reports.size(), 1u);
    std::vector<std::string> labels;
    for (const auto& call : f.note.calls)
        if (call.kind == "progress") labels.push_back(call.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "1001", "1500", ""}));
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: 1499");
    auto rows = f.rows("CENY_DB");
    EXPECT_EQ(rows.size(), 1499u);
    EXPECT_TRUE(rows.count("A-1499"));
    EXPECT_FALSE(rows.count("A-1500"));
    EXPECT_FALSE(rows.count("A-1501"));
}

TEST_F(import_merge_test, list_0_runs_the_update_import_and_says_it_is_done_whatever_it_found) {
    // No update files in the import folder: the update import says so first,
    // and the import answers that it read nothing.
    EXPECT_FALSE(f.run(0));
    const auto msgs = f.note.messages();
    ASSERT_GE(msgs.size(), 2u);
    EXPECT_EQ(msgs.back().title, "Gotowe...");
    EXPECT_EQ(msgs.back().text, "Aktualizacja zakończona...");
    EXPECT_EQ(msgs.back().timeout_ms, 4000);
    EXPECT_EQ(msgs[msgs.size() - 2].text, "Brak plików z uzupełnieniem katalogu...");
    EXPECT_EQ(f.note.current_wait, "");
}

}  // namespace
}  // namespace orb::test
