// Registering a sale: the register record field by field, the report sent to
// a real FTP server (name, 33 fields read back by xmllint, inline schema),
// the staged file removed whatever the upload did, a failed upload leaving
// the sale registered and unsent, and the report sent again from the register.
#include "vehicles/sale_register.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "vehicle_folder.h"
#include "vehicles/sale_report.h"

namespace orb::vehicles {
namespace {

using test::good_entry;
using test::txt;
using test::vehicle_folder;
using test::when;
namespace fs = std::filesystem;

const char* const report_file = "20240517103005_654321_000123.wyd";

TEST(register_sale, the_register_record_field_by_field) {
    vehicle_folder f;
    sale_entry e = good_entry("  wdb12345678654321 ");
    e.marka = "MARKA-O-NAZWIE-DŁUŻSZEJ-NIŻ-20";
    e.n_nip = "123-456-78-90-EXTRA";  // 19 typed, the register keeps 14
    e.u_email = std::string(70, 'e');
    e.assist_un = true;
    e.assist_typ = 2;
    e.gwar_typ = 2;
    e.zgoda_a = consent::undetermined;
    e.finans = financing::credit;
    e.ass_term = {};  // cleared by the user
    const register_outcome r = register_sale(f.ctx, e);
    EXPECT_TRUE(r.registered);
    EXPECT_FALSE(r.sent);  // no customer profile: nothing to send to

    const auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 1u);
    const store::record& b = rows[0];
    EXPECT_EQ(txt(b, "VIN"), "WDB12345678654321");
    EXPECT_EQ(txt(b, "MARKA"), "MARKA-O-NAZWIE-DŁUŻS");
    EXPECT_EQ(txt(b, "MODEL"), "Kometa");
    EXPECT_EQ(txt(b, "NR_REJ_PL"), "KR 12345");
    EXPECT_EQ(txt(b, "FAKT_NR"), "FV/2024/77");
    EXPECT_EQ(dtoc(when(b, "FAKT_DT")), "2024.05.16");
    EXPECT_EQ(dtoc(when(b, "WYD_DT")), "2024.05.17");
    EXPECT_EQ(test::num(b, "PRZEBIEG"), 12);
    EXPECT_EQ(txt(b, "N_NAZWA_3"), "30-001 Kraków");
    EXPECT_EQ(txt(b, "N_NIP"), "123-456-78-90-");
    EXPECT_EQ(txt(b, "U_NAZWA_1"), "Jan Nowak");
    EXPECT_EQ(txt(b, "U_EMAIL"), std::string(64, 'e'));
    EXPECT_EQ(txt(b, "ZGODA_A"), "N");
    EXPECT_EQ(txt(b, "ZGODA_B"), "T");
    EXPECT_EQ(txt(b, "ZGODA_E"), "N");
    EXPECT_EQ(txt(b, "ZGODA_F"), "T");
    EXPECT_EQ(txt(b, "ASSIST_TYP"), "2");
    EXPECT_EQ(txt(b, "ASSIST_UN"), "T");
    EXPECT_TRUE(when(b, "ASS_TERM").empty());
    EXPECT_TRUE(when(b, "ASS_AKT").empty());
    EXPECT_EQ(txt(b, "GWAR_TYP"), "2");
    EXPECT_EQ(dtoc(when(b, "GWAR_TERM")), "2028.05.16");
    EXPECT_TRUE(when(b, "GWAR_BLOK").empty());
    EXPECT_EQ(txt(b, "BRANZA"), "HP011");
    EXPECT_EQ(test::num(b, "ZRODLO"), 7);
    EXPECT_EQ(txt(b, "FINANS_TYP"), "K");
    EXPECT_TRUE(when(b, "TIME_WYS").empty());

    const auto m = f.note.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].title, "Transfer nieudany...");
    EXPECT_EQ(m[0].text, "Spróbuj ponownie...");
    EXPECT_EQ(m[1].title, "Gotowe...");
    EXPECT_EQ(m[1].text, "Pojazd został zarejestrowany.");
    for (const auto& x : m) EXPECT_EQ(x.timeout_ms, 4000);
}

TEST(register_sale, financing_letters_in_the_register_and_the_report) {
    struct c {
        financing f;
        const char *reg, *report;
    } cases[] = {{financing::leasing, "L", "L"},
                 {financing::credit, "K", "K"},
                 {financing::own_funds, "", ""},
                 {financing::none, "", ""}};
    for (const auto& x : cases) {
        sale_entry e = good_entry();
        e.finans = x.f;
        EXPECT_EQ(txt(register_record(e), "FINANS_TYP"), x.reg);
        EXPECT_EQ(txt(report_record(e), "FINANS_TYP"), x.report);
    }
}

TEST(register_sale, a_refused_report_stores_nothing_and_says_why) {
    vehicle_folder f;
    sale_entry e = good_entry();
    e.zgoda_f = consent::undetermined;
    const register_outcome r = register_sale(f.ctx, e);
    EXPECT_FALSE(r.registered);
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);
}

TEST(register_sale, an_append_the_engine_refuses_leaves_no_blank_record) {
    vehicle_folder f;
    sale_entry e = good_entry();
    e.przebieg = 1e9;  // wider than PRZEBIEG N8
    const register_outcome r = register_sale(f.ctx, e);
    EXPECT_FALSE(r.registered);
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    EXPECT_FALSE(f.errors.reports.empty());
    // Nothing claims it was registered, and a corrected report goes in.
    for (const auto& m : f.note.messages()) EXPECT_NE(m.text, "Pojazd został zarejestrowany.");
    e.przebieg = 99999999;
    EXPECT_TRUE(register_sale(f.ctx, e).registered);
    EXPECT_EQ(f.rows("BAZA_SPS").size(), 1u);
}

TEST(sale_report, the_file_reaches_the_server_with_every_value) {
    vehicle_folder f(true);
    sale_entry e = good_entry();
    e.zgoda_a = consent::undetermined;
    e.assist_un = true;
    e.ass_term = {};
    e.finans = financing::leasing;
    e.n_nip = "1234567890123456789";
    const register_outcome r = register_sale(f.ctx, e);
    ASSERT_TRUE(r.registered);
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(vehicle_folder::files_in(f.remote_dir()), std::vector<std::string>{report_file});
    EXPECT_TRUE(vehicle_folder::files_in(f.staging()).empty());
    const fs::path file = f.remote_dir() / report_file;

    auto value = [&](const char* field) {
        return test::xmllint_string(file, std::string("/*/s_wyd/") + field);
    };
    const std::pair<const char*, const char*> want[] = {
        {"vin", "WDB12345678654321"},
        {"marka", "ORBIS"},
        {"model", "Kometa"},
        {"wersja", "1.6 Comfort"},
        {"nr_rej_pl", "KR 12345"},
        {"fakt_nr", "FV/2024/77"},
        {"fakt_dt", "2024-05-16"},
        {"wyd_dt", "2024-05-17"},
        {"przebieg", "12"},
        {"n_nazwa_1", "Jan Nowak"},
        {"n_nazwa_3", "30-001 Kraków"},
        {"n_nazwa_4", ""},
        {"n_nip", "123456789012345"},
        {"u_nazwa_2", "ul. Lipowa 5"},
        {"u_email", "jan@example.pl"},
        {"u_telef", "600 100 200"},
        {"zgoda_a", ""},
        {"zgoda_b", "T"},
        {"zgoda_e", "N"},
        {"zgoda_f", "T"},
        {"assist_typ", "1"},
        {"assist_un", "U"},
        {"ass_term", "1899-12-30"},
        {"gwar_typ", "1"},
        {"gwar_term", "2028-05-16"},
        {"finans_typ", "L"},
        {"branza", "HP011"},
        {"zrodlo", "  7"},
    };
    for (const auto& [field, v] : want) EXPECT_EQ(value(field), v) << field;
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_wyd/*)"), "33");
    EXPECT_EQ(test::xmllint_string(file, "name(/*/s_wyd/*[22])"), "zgoda_a");
    EXPECT_EQ(test::xmllint_string(file, "name(/*/s_wyd/*[33])"), "zrodlo");
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));
    const std::string bytes = test::temp_dir::read(file);
    EXPECT_NE(bytes.find("encoding=\"Windows-1250\""), std::string::npos);
    EXPECT_NE(bytes.find("Krak\xF3w"), std::string::npos);  // ó in Windows-1250

    // The register keeps the empty date and when the report reached the server.
    const auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(when(rows[0], "ASS_TERM").empty());
    EXPECT_EQ(ttoc(when(rows[0], "TIME_WYS")), "2024.05.17 10:30:05");
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().text, "Pojazd został zarejestrowany.");
    for (const auto& m : f.note.messages()) EXPECT_NE(m.title, "Transfer nieudany...");
}

TEST(sale_report, the_name_for_customer_42_and_a_plain_union_blank) {
    vehicle_folder f(true);
    f.ctx.profile.glob_user_nr = 42;
    sale_entry e = good_entry("WDB12345678000123");
    e.zrodlo = 0;
    ASSERT_TRUE(register_sale(f.ctx, e).sent);
    const auto files = vehicle_folder::files_in(f.remote_dir());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], "20240517103005_000123_000042.wyd");
    const fs::path file = f.remote_dir() / files[0];
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/assist_un"), "");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/finans_typ"), "");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/zrodlo"), "  0");
    EXPECT_TRUE(vehicle_folder::files_in(f.staging()).empty());
}

TEST(sale_report, a_failed_upload_keeps_the_sale_unsent_and_it_can_be_sent_again) {
    vehicle_folder f(true);
    f.server->stop();
    const register_outcome r = register_sale(f.ctx, good_entry());
    EXPECT_TRUE(r.registered);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(vehicle_folder::files_in(f.staging()).empty());
    auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(when(rows[0], "TIME_WYS").empty());
    const auto m = f.note.messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].title, "Transfer nieudany...");
    EXPECT_EQ(m[m.size() - 2].text, "Spróbuj ponownie...");
    EXPECT_EQ(m.back().text, "Pojazd został zarejestrowany.");

    // The same VIN cannot be registered again ...
    f.note.calls.clear();
    EXPECT_FALSE(register_sale(f.ctx, good_entry()).registered);
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{
                  "Pojazd o numerze WDB12345678654321    został już kiedyś zarejestrowany."});

    // ... but its report is sent again from the register, under a new moment.
    vehicle_folder g(true);
    f.ctx.profile.glob_host = g.server->host();
    f.clock.set({2024, 5, 18, 8, 0, 1});
    const std::vector<sale_row> list = registered_sales(f.ctx);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].time_wys.empty());
    f.note.calls.clear();
    EXPECT_TRUE(resend_sale(f.ctx, list[0].recno));
    const fs::path file = g.server->home().path() / "kat" / "20240518080001_654321_000123.wyd";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/zrodlo"), "  7");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/assist_un"), "");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/n_nazwa_1"), "Jan Nowak");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_wyd/ass_term"), "2025-05-16");
    EXPECT_TRUE(vehicle_folder::files_in(f.staging()).empty());
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().text,
              "Zgłoszenie pojazdu WDB12345678654321 zostało wysłane...");
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
    EXPECT_EQ(ttoc(registered_sales(f.ctx)[0].time_wys), "2024.05.18 08:00:01");

    // A report that has reached the server is not sent twice.
    f.note.calls.clear();
    EXPECT_FALSE(resend_sale(f.ctx, list[0].recno));
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Zgłoszenie było już raz wysłane (2024.05.18 08:00:01)..."});
    EXPECT_EQ(vehicle_folder::files_in(g.remote_dir()).size(), 1u);
}

TEST(registered_sales, the_list_rows_in_record_order) {
    vehicle_folder f;
    f.add("BAZA_SPS", {{{"VIN", std::string("ZZZ00000000000001")},
                        {"MARKA", std::string("ORBIS ")},
                        {"MODEL", std::string("Kometa")},
                        {"WERSJA", std::string("1.4")},
                        {"FAKT_NR", std::string("F/1")},
                        {"WYD_DT", date_time{2024, 5, 2}},
                        {"FAKT_DT", date_time{2024, 5, 1}},
                        {"TIME_WYS", date_time{2024, 5, 2, 9, 0, 0}}},
                       {{"VIN", std::string("AAA00000000000002")},
                        {"MARKA", std::string("MAZUR")},
                        {"MODEL", std::string("Puszcza 4x4")}}});
    const auto rows = registered_sales(f.ctx);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].vin, "ZZZ00000000000001");
    EXPECT_EQ(rows[0].pojazd, "ORBIS Kometa 1.4");
    EXPECT_EQ(rows[0].fakt_nr, "F/1");
    EXPECT_EQ(dtoc(rows[0].wyd_dt), "2024.05.02");
    EXPECT_EQ(dtoc(rows[0].fakt_dt), "2024.05.01");
    EXPECT_FALSE(rows[0].time_wys.empty());
    EXPECT_EQ(rows[1].pojazd, "MAZUR Puszcza 4x4");
    EXPECT_TRUE(rows[1].time_wys.empty());
}

}  // namespace
}  // namespace orb::vehicles
