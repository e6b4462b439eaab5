// The service screen through its real widgets offscreen: caption and
// starting values, the VIN lookup from any section with completion (also
// into an empty VIN field of another section), the warranty caption, "+ 1
// rok" on 1 March of a leap year, "dziś", the refusals with their focus, an
// inspection typed in the window that reaches the real FTP server (the
// screen closing), the other sends leaving it open, the histories fetched
// with "odśwież" and shown, and Esc. A picture of the screen is kept under
// the build folder (screenshots/cen_ser.png).
#include "service/ui/cen_ser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../../shell/ui/modal_driver.h"
#include "../service_folder.h"
#include "common/dates.h"
#include "support/screenshot.h"
#include "vehicles/ui/fields.h"

namespace orb::service::ui {
namespace {

using test::service_folder;
namespace fs = std::filesystem;

struct screen_folder : service_folder {
    explicit screen_folder(bool with_server = false) : service_folder(with_server) {
        ctx.glob_im = "Jan ";
        ctx.glob_naz = " Kowalski  ";
        stock_vehicle("WDB11111111000001", "ORBIS", "Kometa Kombi", "1.6 Comfort", "KR 11111",
                      {2028, 5, 16});
        stock_vehicle("WDB22222222000002", "MAZUR", "Puszcza 4x4", "2.2 Diesel", "");
    }
};

struct open_screen {
    QPointer<cen_ser> w;
    bool ended = false;
    explicit open_screen(shell::context& ctx) {
        cen_ser_hooks hooks;
        hooks.end_program = [this] { ended = true; };
        const auto handle = cen_ser_opener(hooks)(ctx);
        EXPECT_TRUE(handle && handle->is_open());
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<cen_ser*>(t); s && s->isVisible()) w = s;
        test::activate(w);
    }
    ~open_screen() {
        if (w) w->close();
        QApplication::processEvents();
    }
};

std::string text(const QLineEdit* f) {
    return f->text().toStdString();
}
std::string text(const QLabel* l) {
    return l->text().toStdString();
}
std::string date_in(const QLineEdit* f) {
    return dtoc(vehicles::ui::field_date(f));
}
void click(QAbstractButton* b) {
    b->click();
    QApplication::processEvents();
}

TEST(cen_ser, caption_sections_and_starting_values) {
    screen_folder f;
    f.add("BAZA_SRV", {{{"VIN", std::string("WDB33333333000003")},
                        {"MARKA", std::string("ORBIS")},
                        {"MODEL", std::string("Kometa")},
                        {"WERSJA", std::string("1.4")},
                        {"PRZEBIEG", 43210.0},
                        {"ZLEC_NR", std::string("Z/7")},
                        {"ZLEC_DT", date_time{2024, 5, 2}}}});
    test::put(f.import_dir() / "20240516093015_000002_000123.anh",
              test::answer_xml({"WDB22222222000002 MAZUR Puszcza", "2023.04.11 przegląd"}));
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rejestracja przeglądów - Jan Kowalski"));
    EXPECT_TRUE(w.pole_vin(1)->hasFocus());
    EXPECT_EQ(date_in(w.pole_zlec_dt()), "2024.05.17");
    EXPECT_EQ(date_in(w.pole_data_ass()), "");
    EXPECT_EQ(date_in(w.pole_data_blk()), "");
    EXPECT_TRUE(w.opc_typ(1)->isChecked());
    EXPECT_EQ(w.opc_typ(1)->text(), QStringLiteral("Okresowy"));
    EXPECT_EQ(w.opc_typ(2)->text(), QStringLiteral("Blacharsko-lakierniczy"));
    EXPECT_EQ(text(w.lab_gwar()), "");
    EXPECT_EQ(w.bt_pgl()->text(), QStringLiteral("Wyślij zgłoszenie"));
    EXPECT_EQ(w.bt_rok()->text(), QStringLiteral("+ 1 rok"));
    EXPECT_EQ(w.bt_ass()->text(), QStringLiteral("Wyślij informację"));
    EXPECT_EQ(w.bt_dzis()->text(), QStringLiteral("dziś"));
    EXPECT_EQ(w.bt_gwr()->text(), QStringLiteral("Wyślij informację"));
    EXPECT_EQ(w.bt_ahs()->text(), QStringLiteral("Wyślij zapytanie"));
    EXPECT_EQ(w.bt_odswiez()->text(), QStringLiteral("odśwież"));
    EXPECT_EQ(w.bt_end()->text(), QStringLiteral("Koniec pracy"));
    EXPECT_TRUE(w.info()->isReadOnly());
    QStringList captions;
    for (const QLabel* l : w.findChildren<QLabel*>()) captions << l->text();
    for (const char* c :
         {"Numer VIN pojazdu", "Marka", "Model", "Wersja", "Numer zlecenia", "Data zlecenia",
          "Numer rejestracyjny", "Przebieg", "Zgłoszone przeglądy", "Przedłużenie do dnia",
          "Blokada od dnia", "Przyczyna blokady", "Gwarancja ważna do"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;

    const QAbstractItemModel* m = w.grid_przeglady()->model();
    const char* heads[] = {"Nr VIN", "Pojazd", "Przebieg", "Zlecenie", "Data zlec.", "Wysłano"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString().toStdString(), heads[c]);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("WDB33333333000003"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("ORBIS Kometa 1.4"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("43210"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Z/7"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("2024.05.02"));
    EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("nie wysłano"));
    EXPECT_TRUE(w.bt_ponownie()->isEnabled());

    // The histories already in "import/" are listed without a transfer.
    const QAbstractItemModel* h = w.grid_historie()->model();
    const char* hheads[] = {"Nr VIN", "Data rej.", "Info"};
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(h->headerData(c, Qt::Horizontal).toString().toStdString(), hheads[c]);
    ASSERT_EQ(h->rowCount(), 1);
    EXPECT_EQ(h->index(0, 0).data().toString(), QStringLiteral("WDB22222222000002"));
    EXPECT_EQ(h->index(0, 1).data().toString(), QStringLiteral("2024.05.16 09:30:15"));
    EXPECT_EQ(w.info()->toPlainText(),
              QStringLiteral("WDB22222222000002 MAZUR Puszcza\n2023.04.11 przegląd\n"));
    EXPECT_TRUE(f.note.messages().empty());
    test::screenshot(&w, "cen_ser");
}

TEST(cen_ser, lookup_from_any_section_and_completion_into_another) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    // Section 2: the first characters find the first matching vehicle.
    w.pole_vin(2)->setFocus();
    QTest::keyClicks(w.pole_vin(2), "wdb1");
    EXPECT_EQ(text(w.pole_vin(2)), "WDB1");
    EXPECT_EQ(text(w.pole_marka()), "ORBIS");
    EXPECT_EQ(text(w.pole_model()), "Kometa Kombi");
    EXPECT_EQ(text(w.pole_wersja()), "1.6 Comfort");
    EXPECT_EQ(text(w.pole_nr_rej()), "KR 11111");
    EXPECT_EQ(text(w.lab_gwar()), "Gwarancja ważna do dnia: 2028.05.16");
    EXPECT_EQ(w.remembered_vin(), "WDB11111111000001");
    QTest::keyClick(w.pole_vin(2), Qt::Key_Tab);
    EXPECT_EQ(text(w.pole_vin(2)), "WDB11111111000001");

    // An empty VIN field of another section, entered and left, takes the VIN last found.
    w.pole_vin(4)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w.pole_vin(4), Qt::Key_Tab);
    EXPECT_EQ(text(w.pole_vin(4)), "WDB11111111000001");

    // A vehicle without a warranty end: "brak danych" in section 1, a blank date elsewhere.
    w.pole_vin(1)->setFocus();
    QTest::keyClicks(w.pole_vin(1), "WDB2");
    EXPECT_EQ(text(w.lab_gwar()), "Gwarancja ważna do dnia: brak danych");
    w.pole_vin(3)->setFocus();
    QTest::keyClicks(w.pole_vin(3), "WDB22");
    EXPECT_EQ(text(w.lab_gwar()), "Gwarancja ważna do dnia: ");
    EXPECT_EQ(text(w.pole_marka()), "MAZUR");

    // Nothing found: the shared fields and the caption are emptied.
    QTest::keyClicks(w.pole_vin(3), "9");
    EXPECT_EQ(text(w.pole_marka()), "");
    EXPECT_EQ(text(w.pole_nr_rej()), "");
    EXPECT_EQ(text(w.lab_gwar()), "");
    EXPECT_EQ(w.remembered_vin(), "");
    QTest::keyClick(w.pole_vin(3), Qt::Key_Tab);
    EXPECT_EQ(text(w.pole_vin(3)), "WDB229");
    // Other characters than letters and digits do not get in.
    w.pole_vin(3)->setFocus();
    QTest::keyClicks(w.pole_vin(3), "-/.");
    EXPECT_EQ(text(w.pole_vin(3)), "WDB229");
}

TEST(cen_ser, plus_one_year_on_1_march_of_a_leap_year_leaves_the_date_empty) {
    screen_folder f;
    f.clock.set({2024, 3, 1, 8, 0, 0});
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    vehicles::ui::set_field_date(w.pole_data_ass(), {2030, 1, 1});
    click(w.bt_rok());
    EXPECT_EQ(date_in(w.pole_data_ass()), "");
    w.pole_vin(2)->setText(QStringLiteral("WDB11111111000001"));
    click(w.bt_ass());
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Określ nowy termin ważności assistance pojazdu..."});
    EXPECT_TRUE(w.pole_data_ass()->hasFocus());
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());

    f.clock.set({2024, 5, 17, 8, 0, 0});
    click(w.bt_rok());
    EXPECT_EQ(date_in(w.pole_data_ass()), "2025.05.16");
}

TEST(cen_ser, blocking_from_today_shows_yesterday_as_the_warranty_end) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    click(w.bt_dzis());
    EXPECT_EQ(date_in(w.pole_data_blk()), "2024.05.17");
    EXPECT_EQ(text(w.lab_gwar()), "ważność do dnia: 2024.05.16");
    // Typed: the caption follows the date; cleared: it is empty.
    w.pole_data_blk()->setFocus();
    w.pole_data_blk()->selectAll();
    QTest::keyClicks(w.pole_data_blk(), "20250101");
    EXPECT_EQ(text(w.lab_gwar()), "ważność do dnia: 2024.12.31");
    w.pole_data_blk()->clear();
    EXPECT_EQ(text(w.lab_gwar()), "");
    // Sending without a VIN: refused, the cursor in the section's VIN field.
    click(w.bt_gwr());
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Numer VIN musi mieć dokładnie 17 znaków..."});
    EXPECT_TRUE(w.pole_vin(3)->hasFocus());
}

TEST(cen_ser, refusals_of_the_inspection_keep_the_screen_and_move_the_focus) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    w.pole_vin(1)->setText(QStringLiteral("WDB9999999900000"));  // no stock vehicle to complete it
    w.pole_przebieg()->setFocus();
    click(w.bt_pgl());
    EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{"Numer VIN musi mieć 17 znaków..."});
    EXPECT_TRUE(w.pole_vin(1)->hasFocus());
    w.pole_vin(1)->setText(QStringLiteral("WDB11111111000001"));
    f.note.calls.clear();
    click(w.bt_pgl());
    EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{"Określ datę i numer zlecenia..."});
    EXPECT_TRUE(w.pole_zlec_nr()->hasFocus());
    EXPECT_TRUE(s.w && s.w->isVisible());
    // The history question for a VIN the stock lacks.
    w.pole_vin(4)->setText(QStringLiteral("WDB99999999000009"));
    f.note.calls.clear();
    click(w.bt_ahs());
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Nieznany numer VIN, nie ma sensu pytać..."});
    EXPECT_TRUE(w.pole_vin(4)->hasFocus());
    EXPECT_TRUE(f.rows("BAZA_SRV").empty());
}

TEST(cen_ser, an_inspection_typed_in_the_window_reaches_the_server_and_closes_it) {
    screen_folder f(true);
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    QTest::keyClicks(w.pole_vin(1), "wdb11");
    QTest::keyClick(w.pole_vin(1), Qt::Key_Tab);
    w.pole_zlec_nr()->setFocus();
    QTest::keyClicks(w.pole_zlec_nr(), "ZL/88");
    w.pole_przebieg()->setFocus();
    QTest::keyClicks(w.pole_przebieg(), "15230x");
    EXPECT_EQ(text(w.pole_przebieg()), "15230");
    click(w.opc_typ(2));
    click(w.bt_pgl());
    QApplication::processEvents();
    EXPECT_TRUE(!s.w || !s.w->isVisible());
    EXPECT_EQ(f.note.message_texts().back(), "Przegląd został zarejestrowany.");
    const fs::path file = f.remote_dir() / "20240517103005_000001_000123.pgl";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/vin"), "WDB11111111000001");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/marka"), "ORBIS");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/nr_rej_pl"), "KR 11111");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/zlec_nr"), "ZL/88");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/zlec_dt"), "2024-05-17");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/przebieg"), "15230");
    EXPECT_EQ(test::xmllint_string(file, "/*/s_pgl/typ_przeg"), "Blacharsko-Lakierniczy");
    ASSERT_EQ(f.rows("BAZA_SRV").size(), 1u);
}

TEST(cen_ser, the_other_sends_leave_the_screen_open_with_its_fields) {
    screen_folder f(true);
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    w.pole_vin(2)->setFocus();
    QTest::keyClicks(w.pole_vin(2), "WDB11111111000001");
    click(w.bt_rok());
    click(w.bt_ass());
    ASSERT_TRUE(s.w && s.w->isVisible());
    EXPECT_EQ(f.note.message_texts().back(), "Informacja została wysłana");
    EXPECT_EQ(date_in(w.pole_data_ass()), "2025.05.16");
    EXPECT_EQ(text(w.pole_vin(2)), "WDB11111111000001");

    w.pole_vin(3)->setFocus();
    QTest::keyClicks(w.pole_vin(3), "WDB11111111000001");
    click(w.bt_dzis());
    w.pole_powod()->setFocus();
    test::type_text(w.pole_powod(), QStringLiteral("cofnięty licznik"));
    click(w.bt_gwr());
    w.pole_vin(4)->setFocus();
    QTest::keyClicks(w.pole_vin(4), "WDB22222222000002");
    click(w.bt_ahs());
    ASSERT_TRUE(s.w && s.w->isVisible());
    EXPECT_EQ(f.note.message_texts().back(), "Zapytanie zostało wysłane");

    const auto files = service_folder::files_in(f.remote_dir());
    EXPECT_EQ(files, (std::vector<std::string>{"20240517103005_000001_000123.ass",
                                               "20240517103005_000001_000123.gwr",
                                               "20240517103005_000002_000123.ahs"}));
    EXPECT_EQ(test::xmllint_string(f.remote_dir() / files[1], "/*/s_gwr/powod"),
              "cofnięty licznik");
    EXPECT_EQ(test::xmllint_string(f.remote_dir() / files[1], "/*/s_gwr/model"), "Kometa Kombi");
    const auto bsp = f.rows("BAZA_SPS");
    ASSERT_EQ(bsp.size(), 1u);
    EXPECT_EQ(dtoc(test::when(bsp[0], "ASS_TERM")), "2025.05.16");
    EXPECT_EQ(dtoc(test::when(bsp[0], "GWAR_TERM")), "2024.05.17");
}

TEST(cen_ser, odswiez_fetches_the_histories_and_shows_the_chosen_one) {
    screen_folder f(true);
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_ser& w = *s.w;
    EXPECT_EQ(w.grid_historie()->model()->rowCount(), 0);
    test::put(f.customer_dir() / "20240516093015_000002_000123.anh",
              test::answer_xml({"WDB22222222000002 MAZUR", "2023.04.11 przegląd okresowy"}));
    test::put(f.customer_dir() / "20240517080000_000001_000123.anh",
              test::answer_xml({"WDB11111111000001 ORBIS", "2024.02.01 blacharka"}));
    test::put(f.customer_dir() / "20240517090000_000003_000123.anh", "");
    click(w.bt_odswiez());
    const QAbstractItemModel* h = w.grid_historie()->model();
    ASSERT_EQ(h->rowCount(), 2);
    EXPECT_EQ(h->index(0, 0).data().toString(), QStringLiteral("WDB22222222000002"));
    EXPECT_EQ(h->index(1, 0).data().toString(), QStringLiteral("WDB11111111000001"));
    EXPECT_EQ(h->index(1, 2).data().toString(),
              QStringLiteral("WDB11111111000001 ORBIS 2024.02.01 blacharka"));
    EXPECT_EQ(w.info()->toPlainText(),
              QStringLiteral("WDB22222222000002 MAZUR\n2023.04.11 przegląd okresowy\n"));
    // A click on the second row shows its text.
    const QRect r = w.grid_historie()->visualRect(h->index(1, 0));
    QTest::mouseClick(w.grid_historie()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w.info()->toPlainText(),
              QStringLiteral("WDB11111111000001 ORBIS\n2024.02.01 blacharka\n"));
    EXPECT_TRUE(service_folder::files_in(f.customer_dir()).empty());
    // The empty file was named as set aside; the screen goes on.
    bool named = false;
    for (const auto& t : f.note.message_texts())
        if (t.find("20240517090000_000003_000123.anh") != std::string::npos) named = true;
    EXPECT_TRUE(named);

    // Esc closes the screen.
    QTest::keyClick(&w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!s.w || !s.w->isVisible());
}

TEST(cen_ser, koniec_pracy_closes_every_table_and_ends_the_program) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    EXPECT_TRUE(f.ctx.areas.at("BSR"));
    click(s.w->bt_end());
    EXPECT_TRUE(s.ended);
    EXPECT_FALSE(f.ctx.areas.at("BSR"));
    EXPECT_FALSE(f.ctx.areas.at("PJK"));
}

}  // namespace
}  // namespace orb::service::ui
