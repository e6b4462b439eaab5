// Extending assistance and blocking the warranty: the refusals, the
// question (No stores nothing), the sales register's end date written or a
// record added for a vehicle it lacks, the ".ass" and ".gwr" files on a real
// FTP server read back by xmllint, and a failed upload that never says the
// information was sent.
#include "service/vehicle_terms.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "service_folder.h"

namespace orb::service {
namespace {

using test::service_folder;
using test::txt;
using test::when;
namespace fs = std::filesystem;

term_entry entry(const date_time& d = {2025, 5, 16}) {
    return {"WDB11111111000001", "ORBIS", "Kometa Kombi", "1.6 Comfort", d, ""};
}

TEST(vehicle_terms, refusals_store_and_send_nothing) {
    const struct {
        service_outcome (*send)(shell::context&, const term_entry&);
        term_entry e;
        const char* text;
        service_focus focus;
    } cases[] = {
        {send_assistance,
         {"WDB1111111100000", "", "", "", {2025, 5, 16}, ""},
         "Numer VIN musi mieć dokładnie 17 znaków...",
         service_focus::vin},
        {send_assistance,
         {"WDB11111111 00001", "", "", "", {2025, 5, 16}, ""},
         "Numer VIN może zawierać tylko litery i cyfry...",
         service_focus::vin},
        {send_assistance,
         {"WDB11111111000001", "", "", "", {}, ""},
         "Określ nowy termin ważności assistance pojazdu...",
         service_focus::date},
        {send_block,
         {"", "", "", "", {2024, 5, 17}, ""},
         "Numer VIN musi mieć dokładnie 17 znaków...",
         service_focus::vin},
        {send_block,
         {"WDB11111111000001", "", "", "", {}, "x"},
         "Określ termin blokady gwarancji pojazdu...",
         service_focus::date},
    };
    service_folder f(true);
    for (const auto& c : cases) {
        f.note.calls.clear();
        const service_outcome r = c.send(f.ctx, c.e);
        EXPECT_TRUE(r.refused) << c.text;
        EXPECT_EQ(r.focus, c.focus) << c.text;
        ASSERT_EQ(f.note.messages().size(), 1u) << c.text;
        EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
        EXPECT_EQ(f.note.messages()[0].text, c.text);
        EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
    }
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    EXPECT_TRUE(service_folder::files_in(f.remote_dir()).empty());
}

TEST(vehicle_terms, no_to_the_question_stores_nothing) {
    service_folder f(true);
    f.note.answer(msg_answer::no);
    const service_outcome r = send_assistance(f.ctx, entry());
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.registered);
    const auto m = f.note.messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].title, "Gotowe?");
    EXPECT_EQ(m[0].text,
              "Potwierdzasz przedłużenie Assistance dla pojazdu: WDB11111111000001    "
              "do dnia: 2025.05.16");
    EXPECT_EQ(m[0].buttons, msg_buttons::yes_no);
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    EXPECT_TRUE(service_folder::files_in(f.remote_dir()).empty());
}

TEST(vehicle_terms, a_vehicle_the_register_lacks_gains_a_record_and_the_ass_file_goes_out) {
    service_folder f(true);
    const service_outcome r = send_assistance(f.ctx, entry());
    EXPECT_TRUE(r.registered);
    EXPECT_TRUE(r.sent);
    const auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(txt(rows[0], "VIN"), "WDB11111111000001");
    EXPECT_EQ(txt(rows[0], "MARKA"), "ORBIS");
    EXPECT_EQ(txt(rows[0], "MODEL"), "Kometa Kombi");
    EXPECT_EQ(txt(rows[0], "WERSJA"), "1.6 Comfort");
    EXPECT_EQ(dtoc(when(rows[0], "ASS_TERM")), "2025.05.16");
    // Nothing else: no invoice, buyer, consents, sending moment.
    for (const char* empty_text : {"NR_REJ_PL", "FAKT_NR", "N_NAZWA_1", "ZGODA_A", "ASSIST_TYP"})
        EXPECT_EQ(txt(rows[0], empty_text), "") << empty_text;
    for (const char* empty_date : {"FAKT_DT", "WYD_DT", "GWAR_TERM", "TIME_WYS"})
        EXPECT_TRUE(when(rows[0], empty_date).empty()) << empty_date;

    const char* name = "20240517103005_000001_000123.ass";
    EXPECT_EQ(service_folder::files_in(f.remote_dir()), std::vector<std::string>{name});
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    const fs::path file = f.remote_dir() / name;
    const char* fields[] = {"vin", "marka", "model", "wersja", "ass_term"};
    const char* values[] = {"WDB11111111000001", "ORBIS", "Kometa Kombi", "1.6 Comfort",
                            "2025-05-16"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(test::xmllint_string(file, std::string("/*/s_ass/") + fields[i]), values[i]);
        EXPECT_EQ(test::xmllint_string(file, "name(/*/s_ass/*[" + std::to_string(i + 1) + "])"),
                  fields[i]);
    }
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_ass/*)"), "5");
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));
    EXPECT_EQ(f.note.message_texts().back(), "Informacja została wysłana");
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
}

TEST(vehicle_terms, a_block_sets_the_warranty_end_of_a_registered_vehicle) {
    service_folder f(true);
    f.add("BAZA_SPS",
          {{{"VIN", std::string("WDB11111111000001")},
            {"MARKA", std::string("ORBIS")},
            {"FAKT_NR", std::string("F/1")},
            {"ASS_TERM", date_time{2025, 1, 1}},
            {"GWAR_TERM", date_time{2028, 1, 1}}},
           {{"VIN", std::string("WDB11111111000002")}, {"GWAR_TERM", date_time{2028, 2, 2}}}});
    term_entry e = entry({2024, 5, 17});
    e.powod = "  Uszkodzenie licznika przebiegu; pojazd użytkowany w rajdach  ";
    const service_outcome r = send_block(f.ctx, e);
    EXPECT_TRUE(r.sent);
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages()[0].text,
              "Potwierdzasz zablokowanie gwarancji dla pojazdu: WDB11111111000001    "
              "w dniu: 2024.05.17");
    const auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(dtoc(when(rows[0], "GWAR_TERM")), "2024.05.17");
    EXPECT_EQ(dtoc(when(rows[0], "ASS_TERM")), "2025.01.01");
    EXPECT_EQ(txt(rows[0], "FAKT_NR"), "F/1");
    EXPECT_EQ(dtoc(when(rows[1], "GWAR_TERM")), "2028.02.02");

    const fs::path file = f.remote_dir() / "20240517103005_000001_000123.gwr";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(test::xmllint_string(file, "/*/s_gwr/gwar_term"), "2024-05-17");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_gwr/powod"),
              "Uszkodzenie licznika przebiegu; pojazd użytkowany w rajdach");
    EXPECT_EQ(test::xmllint_string(file, "name(/*/s_gwr/*[6])"), "powod");
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_gwr/*)"), "6");
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));
}

TEST(vehicle_terms, a_failed_upload_keeps_the_date_and_never_says_it_was_sent) {
    service_folder f(true);
    f.server->stop();
    const service_outcome r = send_block(f.ctx, entry({2024, 5, 17}));
    EXPECT_TRUE(r.registered);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    ASSERT_EQ(f.rows("BAZA_SPS").size(), 1u);
    EXPECT_EQ(dtoc(when(f.rows("BAZA_SPS")[0], "GWAR_TERM")), "2024.05.17");
    const auto m = f.note.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().title, "Transfer nieudany...");
    EXPECT_EQ(m.back().text, "Spróbuj ponownie...");
    for (const auto& x : m) EXPECT_NE(x.text, "Informacja została wysłana");
}

}  // namespace
}  // namespace orb::service
