// Reporting an inspection: the refusals that store and send nothing, the
// register record, the ".pgl" file on a real FTP server read back by
// xmllint, the same vehicle twice giving two records and two files, a failed
// upload keeping the record unsent (the screen closed before the last
// message) and the report sent again from the register.
#include "service/przeglad.h"

#include <gtest/gtest.h>

#include "common/dates.h"
#include "service_folder.h"

namespace orb::service {
namespace {

using test::service_folder;
using test::txt;
using test::when;
namespace fs = std::filesystem;

inspection_entry good(const std::string& vin = "WDB12345678654321") {
    inspection_entry e;
    e.vin = vin;
    e.nr_rej_pl = "KR 12345";
    e.marka = "ORBIS";
    e.model = "Kometa Kombi";
    e.wersja = "1.6 Comfort";
    e.zlec_nr = "ZL/2024/88";
    e.zlec_dt = {2024, 5, 16};
    e.przebieg = 15230;
    e.typ = inspection_kind::okresowy;
    return e;
}

TEST(report_inspection, refusals_store_and_send_nothing) {
    const struct {
        const char* name;
        void (*spoil)(inspection_entry&);
        const char* text;
        service_focus focus;
    } cases[] = {
        {"short VIN", [](inspection_entry& e) { e.vin = "WDB1234567865432"; },
         "Numer VIN musi mieć 17 znaków...", service_focus::vin},
        {"long VIN", [](inspection_entry& e) { e.vin = "WDB123456786543210"; },
         "Numer VIN musi mieć 17 znaków...", service_focus::vin},
        {"VIN with a slash", [](inspection_entry& e) { e.vin = "WDB1234567/654321"; },
         "Numer VIN może zawierać tylko litery i cyfry...", service_focus::vin},
        {"VIN with a Polish letter", [](inspection_entry& e) { e.vin = "WDB1234567Ł654321"; },
         "Numer VIN może zawierać tylko litery i cyfry...", service_focus::vin},
        {"no order number", [](inspection_entry& e) { e.zlec_nr = "   "; },
         "Określ datę i numer zlecenia...", service_focus::zlec_nr},
        {"no order date", [](inspection_entry& e) { e.zlec_dt = {}; },
         "Określ datę i numer zlecenia...", service_focus::zlec_nr},
    };
    service_folder f(true);
    for (const auto& c : cases) {
        inspection_entry e = good();
        c.spoil(e);
        f.note.calls.clear();
        bool closed = false;
        const service_outcome r = report_inspection(f.ctx, e, {}, [&] { closed = true; });
        EXPECT_TRUE(r.refused) << c.name;
        EXPECT_FALSE(r.registered) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        EXPECT_FALSE(closed) << c.name;
        ASSERT_EQ(f.note.messages().size(), 1u) << c.name;
        EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...") << c.name;
        EXPECT_EQ(f.note.messages()[0].text, c.text) << c.name;
        EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000) << c.name;
    }
    EXPECT_TRUE(f.rows("BAZA_SRV").empty());
    EXPECT_TRUE(service_folder::files_in(f.remote_dir()).empty());
}

TEST(report_inspection, the_record_and_the_pgl_file_read_back_by_xmllint) {
    service_folder f(true);
    inspection_entry e = good(" wdb12345678654321 ");
    e.typ = inspection_kind::blacharsko;
    e.wersja = std::string(45, 'W');  // the register and the file keep 40
    std::vector<std::string> order;
    const service_outcome r = report_inspection(
        f.ctx, e, [&] { order.push_back("registered"); },
        [&] {
            order.push_back("closing");
            EXPECT_TRUE(f.note.message_texts().empty() ||
                        f.note.message_texts().back() != "Przegląd został zarejestrowany.");
        });
    EXPECT_TRUE(r.registered);
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(order, (std::vector<std::string>{"registered", "closing"}));

    const auto rows = f.rows("BAZA_SRV");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(txt(rows[0], "VIN"), "WDB12345678654321");
    EXPECT_EQ(txt(rows[0], "NR_REJ_PL"), "KR 12345");
    EXPECT_EQ(txt(rows[0], "ZLEC_NR"), "ZL/2024/88");
    EXPECT_EQ(dtoc(when(rows[0], "ZLEC_DT")), "2024.05.16");
    EXPECT_EQ(txt(rows[0], "MODEL"), "Kometa Kombi");
    EXPECT_EQ(txt(rows[0], "WERSJA"), std::string(40, 'W'));
    EXPECT_EQ(test::num(rows[0], "PRZEBIEG"), 15230);
    EXPECT_EQ(txt(rows[0], "TYP_PRZEG"), "Blacharsko-Lakierniczy");
    EXPECT_EQ(ttoc(when(rows[0], "TIME_WYS")), "2024.05.17 10:30:05");

    const char* name = "20240517103005_654321_000123.pgl";
    EXPECT_EQ(service_folder::files_in(f.remote_dir()), std::vector<std::string>{name});
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    const fs::path file = f.remote_dir() / name;
    const std::pair<const char*, std::string> want[] = {
        {"vin", "WDB12345678654321"},
        {"nr_rej_pl", "KR 12345"},
        {"marka", "ORBIS"},
        {"model", "Kometa Kombi"},
        {"wersja", std::string(40, 'W')},
        {"zlec_nr", "ZL/2024/88"},
        {"zlec_dt", "2024-05-16"},
        {"przebieg", "15230"},
        {"typ_przeg", "Blacharsko-Lakierniczy"},
    };
    for (int i = 0; i < 9; ++i) {
        const auto& [field, v] = want[i];
        EXPECT_EQ(test::xmllint_string(file, std::string("/*/s_pgl/") + field), v) << field;
        EXPECT_EQ(test::xmllint_string(file, "name(/*/s_pgl/*[" + std::to_string(i + 1) + "])"),
                  field);
    }
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_pgl)"), "1");
    EXPECT_EQ(test::xmllint_string(file, "count(/*/s_pgl/*)"), "9");
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));

    const auto m = f.note.messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().title, "Gotowe...");
    EXPECT_EQ(m.back().text, "Przegląd został zarejestrowany.");
    EXPECT_EQ(m.back().timeout_ms, 4000);
    for (const auto& x : m) EXPECT_NE(x.title, "Transfer nieudany...");
}

TEST(report_inspection, the_same_vehicle_twice_is_two_records_and_two_files) {
    service_folder f(true);
    ASSERT_TRUE(report_inspection(f.ctx, good()).sent);
    f.clock.set({2024, 5, 17, 10, 31, 0});
    inspection_entry again = good();
    again.przebieg = 15300;
    ASSERT_TRUE(report_inspection(f.ctx, again).sent);
    const auto rows = f.rows("BAZA_SRV");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(test::num(rows[0], "PRZEBIEG"), 15230);
    EXPECT_EQ(test::num(rows[1], "PRZEBIEG"), 15300);
    EXPECT_EQ(service_folder::files_in(f.remote_dir()),
              (std::vector<std::string>{"20240517103005_654321_000123.pgl",
                                        "20240517103100_654321_000123.pgl"}));
    EXPECT_EQ(test::xmllint_string(f.remote_dir() / "20240517103100_654321_000123.pgl",
                                   "/*/s_pgl/przebieg"),
              "15300");
}

TEST(report_inspection, a_failed_upload_keeps_it_unsent_and_it_is_sent_again) {
    service_folder f(true);
    f.server->stop();
    bool closed = false;
    const service_outcome r = report_inspection(f.ctx, good(), {}, [&] { closed = true; });
    EXPECT_TRUE(r.registered);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(service_folder::files_in(f.staging()).empty());
    ASSERT_EQ(f.rows("BAZA_SRV").size(), 1u);
    EXPECT_TRUE(when(f.rows("BAZA_SRV")[0], "TIME_WYS").empty());
    const auto m = f.note.messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[m.size() - 2].title, "Transfer nieudany...");
    EXPECT_EQ(m[m.size() - 2].text, "Spróbuj ponownie...");
    EXPECT_EQ(m.back().text, "Przegląd został zarejestrowany.");

    // The grid's row is unsent; it goes to a server that answers, under a new moment.
    service_folder g(true);
    f.ctx.profile.glob_host = g.server->host();
    f.clock.set({2024, 5, 18, 8, 0, 1});
    const auto list = registered_inspections(f.ctx);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].time_wys.empty());
    EXPECT_EQ(list[0].pojazd, "ORBIS Kometa Kombi 1.6 Comfort");
    EXPECT_EQ(list[0].zlec_nr, "ZL/2024/88");
    f.note.calls.clear();
    EXPECT_TRUE(resend_inspection(f.ctx, list[0].recno));
    const fs::path file = g.remote_dir() / "20240518080001_654321_000123.pgl";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/typ_przeg"), "Okresowy");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/zlec_dt"), "2024-05-16");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/przebieg"), "15230");
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Gotowe...");
    EXPECT_EQ(f.note.messages().back().text,
              "Zgłoszenie przeglądu pojazdu WDB12345678654321 zostało wysłane...");
    EXPECT_EQ(ttoc(registered_inspections(f.ctx)[0].time_wys), "2024.05.18 08:00:01");

    // Sent once, never twice.
    f.note.calls.clear();
    EXPECT_FALSE(resend_inspection(f.ctx, list[0].recno));
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Zgłoszenie było już raz wysłane (2024.05.18 08:00:01)..."});
    EXPECT_EQ(service_folder::files_in(g.remote_dir()).size(), 1u);
}

}  // namespace
}  // namespace orb::service
