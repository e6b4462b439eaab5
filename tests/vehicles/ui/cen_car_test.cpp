// The vehicle screen through its real widgets offscreen: caption and
// starting values, the VIN lookup and completion as typed, the buyer copied
// to the user, the consents, the end dates, the pickers, the lists, Esc, the
// refusals with their focus, and a sale typed in the window that reaches the
// real FTP server as a .wyd file xmllint reads back with the typed values.
// A picture of the screen is kept under the build folder
// (screenshots/cen_car.png).
#include "vehicles/ui/cen_car.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../../shell/ui/modal_driver.h"
#include "../vehicle_folder.h"
#include "common/dates.h"
#include "support/screenshot.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/get_brn.h"
#include "vehicles/ui/get_src.h"
#include "vehicles/ui/list_car.h"
#include "vehicles/ui/stock_browse.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::vehicles::ui {
namespace {

using test::vehicle_folder;
namespace fs = std::filesystem;

struct screen_folder : vehicle_folder {
    explicit screen_folder(bool with_server = false) : vehicle_folder(with_server) {
        ctx.glob_im = "Jan ";
        ctx.glob_naz = " Kowalski  ";
        ctx.has_status = true;
        stock("WDB11111111000001", "Z-1", "ORBIS", "Kometa Kombi", "1.6 Comfort", "KR 11111");
        stock("WDB22222222000002", "S-1", "MAZUR", "Puszcza 4x4", "2.2 Diesel", "");
    }
};

struct open_screen {
    QPointer<cen_car> w;
    bool ended = false;
    explicit open_screen(shell::context& ctx) {
        cen_car_hooks hooks;
        hooks.end_program = [this] { ended = true; };
        const auto handle = cen_car_opener(hooks)(ctx);
        EXPECT_TRUE(handle && handle->is_open());
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = dynamic_cast<cen_car*>(t); s && s->isVisible()) w = s;
        test::activate(w, w ? w->pole_vin() : nullptr);
    }
    ~open_screen() {
        if (w) w->close();
        QApplication::processEvents();
    }
};

std::string text(const QLineEdit* f) {
    return f->text().toStdString();
}

// A click as the user's: pressed and released on the button (a mouse click at
// the middle of a wide check box could miss its label).
void click(QAbstractButton* b) {
    b->click();
    QApplication::processEvents();
}

std::string date_in(const QLineEdit* f) {
    return dtoc(field_date(f));
}

TEST(cen_car, caption_and_starting_values) {
    screen_folder f;
    f.add("BAZA_SPS", {{{"VIN", std::string("WDB33333333000003")},
                        {"MARKA", std::string("ORBIS")},
                        {"MODEL", std::string("Kometa")},
                        {"WERSJA", std::string("1.4")},
                        {"FAKT_NR", std::string("F/9")},
                        {"WYD_DT", date_time{2024, 5, 2}},
                        {"FAKT_DT", date_time{2024, 5, 1}}}});
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_car& w = *s.w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rejestracja pojazdów sprzedanych  - Jan Kowalski"));
    EXPECT_EQ(date_in(w.pole_data()), "2024.05.17");
    EXPECT_EQ(date_in(w.pole_dwyd()), "2024.05.17");
    EXPECT_EQ(text(w.pole_przebieg()), "0");
    EXPECT_EQ(text(w.pole_fakt()), "");
    EXPECT_EQ(w.ch_zA()->checkState(), Qt::Checked);
    for (QCheckBox* c : {w.ch_zB(), w.ch_zE(), w.ch_zF()})
        EXPECT_EQ(c->checkState(), Qt::PartiallyChecked) << c->text().toStdString();
    EXPECT_TRUE(w.opc_as(1)->isChecked());
    EXPECT_TRUE(w.opc_gw(1)->isChecked());
    EXPECT_FALSE(w.ch_unia()->isChecked());
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(w.opc_fn(n)->isChecked());
    EXPECT_EQ(date_in(w.pole_dataA()), "2025.05.16");
    EXPECT_EQ(date_in(w.pole_dataB()), "2028.05.16");
    EXPECT_EQ(text(w.pole_src()), "0");
    EXPECT_EQ(text(w.pole_branza()), "");
    EXPECT_TRUE(w.pole_branza()->isReadOnly());
    EXPECT_TRUE(w.pole_src()->isReadOnly());
    EXPECT_TRUE(w.bt_opcje()->isEnabled());
    EXPECT_EQ(w.bt_ref()->toolTip(), QStringLiteral("Transfer listy pojazdów"));

    // The list of registered sales with its columns.
    const QAbstractItemModel* m = w.grid()->model();
    const char* heads[] = {"Nr VIN", "Pojazd", "Data wyd.", "Faktura", "Data fakt.", "Wysłano"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString().toStdString(), heads[c]);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("WDB33333333000003"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("ORBIS Kometa 1.4"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("2024.05.02"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("F/9"));
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("2024.05.01"));
    EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("nie wysłano"));
    EXPECT_TRUE(w.bt_ponownie()->isEnabled());
    test::screenshot(&w, "cen_car");
}

TEST(cen_car, opcje_follows_the_rights_and_the_dates_on_1_march_2024) {
    screen_folder f;
    f.ctx.has_status = false;
    f.clock.set({2024, 3, 1, 8, 0, 0});
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    EXPECT_FALSE(s.w->bt_opcje()->isEnabled());
    EXPECT_EQ(date_in(s.w->pole_dataA()), "");
    click(s.w->opc_as(2));
    EXPECT_EQ(date_in(s.w->pole_dataA()), "");
    EXPECT_EQ(date_in(s.w->pole_dataB()), "2028.02.29");
    click(s.w->opc_gw(2));
    EXPECT_EQ(date_in(s.w->pole_dataB()), "2028.02.29");
}

TEST(cen_car, the_assistance_date_follows_the_option) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    click(s.w->opc_as(2));
    EXPECT_EQ(date_in(s.w->pole_dataA()), "2026.05.16");
    click(s.w->opc_as(1));
    EXPECT_EQ(date_in(s.w->pole_dataA()), "2025.05.16");
    click(s.w->opc_gw(2));
    EXPECT_EQ(date_in(s.w->pole_dataB()), "2028.05.16");
}

TEST(cen_car, vin_lookup_while_typing_and_completion_on_leaving) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_car& w = *s.w;
    QTest::keyClicks(w.pole_vin(), "wdb11");
    EXPECT_EQ(text(w.pole_vin()), "WDB11");  // forced to upper case
    EXPECT_EQ(text(w.pole_marka()), "ORBIS");
    EXPECT_EQ(text(w.pole_model()), "Kometa Kombi");
    EXPECT_EQ(text(w.pole_wersja()), "1.6 Comfort");
    EXPECT_EQ(text(w.pole_nr_rej()), "KR 11111");
    EXPECT_EQ(w.remembered_vin(), "WDB11111111000001");
    QTest::keyClick(w.pole_vin(), Qt::Key_Tab);
    EXPECT_EQ(text(w.pole_vin()), "WDB11111111000001");

    // Characters that match no stock vehicle empty the four fields.
    w.pole_vin()->setFocus();
    w.pole_vin()->clear();
    QTest::keyClicks(w.pole_vin(), "WDB9");
    EXPECT_EQ(text(w.pole_marka()), "");
    EXPECT_EQ(text(w.pole_model()), "");
    EXPECT_EQ(text(w.pole_wersja()), "");
    EXPECT_EQ(text(w.pole_nr_rej()), "");
    QTest::keyClick(w.pole_vin(), Qt::Key_Tab);
    EXPECT_EQ(text(w.pole_vin()), "WDB9");
    // Anything but letters, digits and blanks does not get in; 20 at most.
    w.pole_vin()->setFocus();
    QTest::keyClicks(w.pole_vin(), "-/");
    test::type_text(w.pole_vin(), QStringLiteral("ą"));
    EXPECT_EQ(text(w.pole_vin()), "WDB9");
    QTest::keyClicks(w.pole_vin(), "12345678901234567890");
    EXPECT_EQ(w.pole_vin()->text().size(), 20);
}

TEST(cen_car, buyer_lines_copied_to_the_user_as_typed_and_consents) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_car& w = *s.w;
    w.p_n(1)->setFocus();
    QTest::keyClicks(w.p_n(1), "ul. Lipowa");
    EXPECT_EQ(text(w.p_u(1)), "ul. Lipowa");
    w.p_u(1)->setFocus();
    QTest::keyClicks(w.p_u(1), " 5");
    EXPECT_EQ(text(w.p_u(1)), "ul. Lipowa 5");
    EXPECT_EQ(text(w.p_n(1)), "ul. Lipowa");
    QTest::keyClicks(w.p_n(1), "!");
    EXPECT_EQ(text(w.p_u(1)), "ul. Lipowa!");  // the whole line again
    w.p_nnp()->setFocus();
    QTest::keyClicks(w.p_nnp(), "123-456-78-90-12345");
    EXPECT_EQ(text(w.p_unp()), "123-456-78-90-");  // the user's NIP holds 14

    // Marketing set to unchecked unchecks the e-mail marketing too.
    click(w.ch_zB());  // undetermined -> checked
    EXPECT_EQ(w.ch_zB()->checkState(), Qt::Checked);
    EXPECT_EQ(w.ch_zE()->checkState(), Qt::PartiallyChecked);
    click(w.ch_zB());  // checked -> unchecked
    EXPECT_EQ(w.ch_zB()->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.ch_zE()->checkState(), Qt::Unchecked);
    EXPECT_EQ(s.w->entry().zgoda_e, consent::unchecked);
}

TEST(cen_car, refusals_keep_the_screen_and_move_the_focus) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_car& w = *s.w;
    click(w.bt_wyslij());
    ASSERT_EQ(
        f.note.message_texts(),
        std::vector<std::string>{"Musisz określić status zgody na przetwarzanie i marketing..."});
    EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    EXPECT_EQ(f.note.messages()[0].timeout_ms, 4000);

    for (QCheckBox* c : {w.ch_zB(), w.ch_zF()}) click(c);  // checked
    click(w.ch_zE());
    click(w.ch_zE());  // unchecked
    w.pole_vin()->setText(QStringLiteral("WDB1234567865432"));
    w.pole_fakt()->setFocus();
    f.note.calls.clear();
    click(w.bt_wyslij());
    EXPECT_EQ(f.note.message_texts(),
              std::vector<std::string>{"Numer VIN musi mieć dokładnie 17 znaków..."});
    EXPECT_TRUE(w.pole_vin()->hasFocus());

    w.pole_vin()->setText(QStringLiteral("WDB12345678654321"));
    f.note.calls.clear();
    click(w.bt_wyslij());
    EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{"Określ datę i numer faktury..."});
    EXPECT_TRUE(w.pole_fakt()->hasFocus());

    QTest::keyClicks(w.pole_fakt(), "F/1");
    w.pole_dwyd()->clear();
    f.note.calls.clear();
    click(w.bt_wyslij());
    EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{"Określ datę wydania pojazdu..."});
    EXPECT_TRUE(w.pole_dwyd()->hasFocus());

    set_field_date(w.pole_dwyd(), {2024, 5, 17});
    f.note.calls.clear();
    click(w.bt_wyslij());
    EXPECT_EQ(f.note.message_texts(), std::vector<std::string>{"Określ dane nabywcy..."});
    EXPECT_TRUE(w.p_n(0)->hasFocus());
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(text(w.pole_fakt()), "F/1");  // everything typed stays
}

TEST(cen_car, the_line_of_business_picker) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    bool seen = false;
    test::on_modal<get_brn_form>([&](get_brn_form* d) {
        seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Określ branżę klienta"));
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        const QAbstractItemModel* m = d->grid()->model();
        ASSERT_EQ(m->rowCount(), 50);
        EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Opis branży"));
        EXPECT_EQ(d->grid()->currentIndex().row(), 0);
        // OK on the headings "H 000" and "HP000" does nothing.
        click(d->bt_ok());
        EXPECT_TRUE(d->isVisible());
        d->grid()->setCurrentIndex(m->index(30, 0));
        ASSERT_EQ(m->index(30, 0).data().toString(), QStringLiteral("HP000"));
        click(d->bt_ok());
        EXPECT_TRUE(d->isVisible());
        d->grid()->setCurrentIndex(m->index(41, 0));
        ASSERT_EQ(m->index(41, 0).data().toString(), QStringLiteral("HP011"));
        click(d->bt_ok());
    });
    click(s.w->bt_br());
    EXPECT_TRUE(seen);
    EXPECT_EQ(text(s.w->pole_branza()), "HP011");

    // Cancelling after an earlier choice leaves the field empty.
    test::on_modal<get_brn_form>([&](get_brn_form* d) { click(d->bt_cancel()); });
    click(s.w->bt_br());
    EXPECT_EQ(text(s.w->pole_branza()), "");
}

TEST(cen_car, the_source_picker_new_source_and_pick) {
    screen_folder f;
    f.add("ZRODLA", {{{"KOD", 1.0}, {"OPIS", std::string("Polecenie")}},
                     {{"KOD", 2.0}, {"OPIS", std::string("Internet")}},
                     {{"KOD", 5.0}, {"OPIS", std::string("Targi")}}});
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    test::on_modal<get_src_form>([&](get_src_form* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Źródła pozyskania klienta"));
        EXPECT_EQ(d->pole_kod()->text(), QStringLiteral("1"));
        EXPECT_TRUE(d->pole_kod()->isReadOnly());
        click(d->bt_new());
        EXPECT_EQ(d->bt_new()->text(), QStringLiteral("zapisz"));
        EXPECT_EQ(d->pole_kod()->text(), QStringLiteral("6"));
        EXPECT_EQ(d->pole_opis()->text(), QString());
        EXPECT_FALSE(d->pole_opis()->isReadOnly());
        EXPECT_TRUE(d->pole_opis()->hasFocus());
        // Saving under 2 replaces that source's description, adds no record.
        d->pole_kod()->setText(QStringLiteral("2"));
        QTest::keyClicks(d->pole_opis(), "Strona www");
        click(d->bt_new());
        EXPECT_EQ(d->bt_new()->text(), QStringLiteral("Nowe źródło"));
        EXPECT_EQ(d->grid()->model()->rowCount(), 3);
        EXPECT_EQ(d->grid()->model()->index(1, 1).data().toString(), QStringLiteral("Strona www"));
        EXPECT_EQ(d->pole_kod()->text(), QStringLiteral("2"));
        EXPECT_TRUE(d->pole_opis()->isReadOnly());
        d->grid()->setCurrentIndex(d->grid()->model()->index(2, 0));
        EXPECT_EQ(d->pole_opis()->text(), QStringLiteral("Targi"));
        click(d->bt_ok());
    });
    click(s.w->bt_sr());
    EXPECT_EQ(text(s.w->pole_src()), "5");
    EXPECT_EQ(f.rows("ZRODLA").size(), 3u);
    // Cancelling leaves 0 (no source).
    test::on_modal<get_src_form>([&](get_src_form* d) { click(d->bt_cancel()); });
    click(s.w->bt_sr());
    EXPECT_EQ(text(s.w->pole_src()), "0");
}

TEST(cen_car, ok_on_an_empty_source_list_gives_0) {
    vehicle_folder f;
    get_src_form d(f.ctx);
    d.show();
    EXPECT_EQ(d.grid()->model()->rowCount(), 0);
    click(d.bt_ok());
    ASSERT_TRUE(d.picked());
    EXPECT_EQ(*d.picked(), 0);
}

TEST(cen_car, the_vehicle_lists_follow_the_stock) {
    screen_folder f;
    f.stock("WDB44444444000004", "S-2");
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    QPointer<list_car_form> sold = s.w->open_list('S');
    ASSERT_TRUE(sold);
    EXPECT_EQ(sold->windowTitle(), QStringLiteral("Lista pojazdów"));
    const QAbstractItemModel* m = sold->grid()->model();
    EXPECT_EQ(m->columnCount(), 27);
    EXPECT_EQ(m->headerData(13, Qt::Horizontal).toString(), QStringLiteral("VIN"));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 13).data().toString(), QStringLiteral("WDB22222222000002"));

    // A catalogue update meanwhile shows when the list comes to the front.
    f.stock("WDB55555555000005", "S");
    test::activate(s.w);
    test::activate(sold);
    EXPECT_EQ(m->rowCount(), 2);

    QPointer<list_car_form> free = s.w->open_list('W');
    ASSERT_TRUE(free);
    EXPECT_EQ(free->grid()->model()->rowCount(), 1);
    // Esc and "Koniec pracy" close the list only.
    QTest::keyClick(sold, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!sold || !sold->isVisible());
    click(free->bt_koniec());
    QApplication::processEvents();
    EXPECT_TRUE(!free || !free->isVisible());
    EXPECT_TRUE(s.w->isVisible());
    EXPECT_FALSE(s.ended);
}

TEST(cen_car, the_picture_opens_an_editable_view_of_the_stock) {
    screen_folder f;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    bool seen = false;
    test::on_modal<stock_browse>([&](stock_browse* b) {
        seen = true;
        stock_model* m = b->model();
        ASSERT_EQ(m->rowCount(), 2);
        ASSERT_EQ(m->columnCount(), 27);
        const QModelIndex marka = m->index(0, 5);
        EXPECT_EQ(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("MARKA"));
        EXPECT_TRUE(m->setData(marka, QStringLiteral("KARPAT")));
        // A value that is not a number is refused, the cell unchanged.
        EXPECT_FALSE(m->setData(m->index(0, 11), QStringLiteral("abc")));
        EXPECT_EQ(m->index(0, 11).data().toString(), QStringLiteral("0"));
        b->close();
    });
    QTest::mouseDClick(s.w->picture(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_EQ(test::txt(f.rows("POJAZDY")[0], "MARKA"), "KARPAT");
}

TEST(cen_car, esc_closes_without_storing_and_koniec_pracy_ends) {
    screen_folder f;
    {
        open_screen s(f.ctx);
        ASSERT_TRUE(s.w);
        QTest::keyClicks(s.w->pole_vin(), "WDB12345678654321");
        QTest::keyClick(s.w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!s.w || !s.w->isVisible());
        EXPECT_FALSE(s.ended);
    }
    EXPECT_TRUE(f.rows("BAZA_SPS").empty());
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    click(s.w->bt_end());
    QApplication::processEvents();
    EXPECT_TRUE(s.ended);
    EXPECT_FALSE(f.ctx.areas.at("BSP"));
}

TEST(cen_car, a_sale_typed_in_the_window_reaches_the_server) {
    screen_folder f(true);
    f.ctx.profile.glob_user_nr = 42;
    open_screen s(f.ctx);
    ASSERT_TRUE(s.w);
    cen_car& w = *s.w;
    QTest::keyClicks(w.pole_vin(), "wdb22");
    QTest::keyClick(w.pole_vin(), Qt::Key_Tab);
    ASSERT_EQ(text(w.pole_vin()), "WDB22222222000002");
    w.pole_fakt()->setFocus();
    QTest::keyClicks(w.pole_fakt(), "FV/77/2024");
    w.pole_przebieg()->setFocus();
    w.pole_przebieg()->selectAll();
    QTest::keyClicks(w.pole_przebieg(), "15");
    w.p_n(0)->setFocus();
    test::type_text(w.p_n(0), QStringLiteral("Łukasz Żółć"));
    w.p_n(1)->setFocus();
    test::type_text(w.p_n(1), QStringLiteral("ul. Śliska 3"));
    w.p_uem()->setFocus();
    QTest::keyClicks(w.p_uem(), "lz@example.pl");
    click(w.ch_zB());
    click(w.ch_zB());  // unchecked, and e-mail marketing with it
    click(w.ch_zF());  // checked
    click(w.ch_unia());
    w.pole_dataA()->clear();
    click(w.opc_fn(2));
    test::on_modal<get_brn_form>([&](get_brn_form* d) {
        d->grid()->setCurrentIndex(d->grid()->model()->index(1, 0));  // H 001
        click(d->bt_ok());
    });
    click(w.bt_br());
    test::screenshot(&w, "cen_car_filled");

    click(w.bt_wyslij());
    QApplication::processEvents();
    EXPECT_TRUE(!s.w || !s.w->isVisible());  // closed after its messages
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().text, "Pojazd został zarejestrowany.");

    const auto files = vehicle_folder::files_in(f.remote_dir());
    ASSERT_EQ(files, std::vector<std::string>{"20240517103005_000002_000042.wyd"});
    EXPECT_TRUE(vehicle_folder::files_in(f.staging()).empty());
    const fs::path file = f.remote_dir() / files[0];
    test::temp_dir work;
    EXPECT_TRUE(test::xmllint_accepts(file, work));
    auto value = [&](const char* field) {
        return test::xmllint_string(file, std::string("/*/s_wyd/") + field);
    };
    EXPECT_EQ(value("vin"), "WDB22222222000002");
    EXPECT_EQ(value("marka"), "MAZUR");
    EXPECT_EQ(value("model"), "Puszcza 4x4");
    EXPECT_EQ(value("fakt_nr"), "FV/77/2024");
    EXPECT_EQ(value("fakt_dt"), "2024-05-17");
    EXPECT_EQ(value("przebieg"), "15");
    EXPECT_EQ(value("n_nazwa_1"), "Łukasz Żółć");
    EXPECT_EQ(value("u_nazwa_2"), "ul. Śliska 3");
    EXPECT_EQ(value("u_email"), "lz@example.pl");
    EXPECT_EQ(value("zgoda_a"), "T");
    EXPECT_EQ(value("zgoda_b"), "N");
    EXPECT_EQ(value("zgoda_e"), "N");
    EXPECT_EQ(value("zgoda_f"), "T");
    EXPECT_EQ(value("assist_un"), "U");
    EXPECT_EQ(value("ass_term"), "1899-12-30");
    EXPECT_EQ(value("gwar_term"), "2028-05-16");
    EXPECT_EQ(value("finans_typ"), "L");
    EXPECT_EQ(value("branza"), "H 001");
    EXPECT_EQ(value("zrodlo"), "  0");

    const auto rows = f.rows("BAZA_SPS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(test::txt(rows[0], "ASSIST_UN"), "T");
    EXPECT_EQ(test::txt(rows[0], "N_NAZWA_1"), "Łukasz Żółć");
    EXPECT_EQ(ttoc(test::when(rows[0], "TIME_WYS")), "2024.05.17 10:30:05");
}

}  // namespace
}  // namespace orb::vehicles::ui
