// The price configurator's window through its real widgets offscreen,
// opened by the vehicle screen's "Kalkulacja ceny pojazdu": captions,
// enabled buttons and the green highlight, the version's prices by the mask,
// the row colours and the double click that marks an option, the totals
// line, and Esc. Also "Pobierz / Wyślij dane" of the vehicle screen against
// a real FTP server filling the stock and the catalogue the configurator
// then shows. A picture is kept as screenshots/get_cen.png.
#include "vehicles/ui/get_cen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "../../shell/ui/modal_driver.h"
#include "../catalogue_folder.h"
#include "support/screenshot.h"
#include "vehicles/catalogue_update.h"
#include "vehicles/ui/cen_car.h"

namespace orb::vehicles::ui {
namespace {

using test::catalogue_folder;
using test::xml_record;

const std::string A = "20240517080000";

// The supplier's delivery: two makes, a model, versions 1 and 3 (the
// second 123,456.78 EUR for the dealer), a standard and two optional items.
void put_delivery(catalogue_folder& f, bool remote) {
    f.put_delivery(A, {test::make_rec("ORB", "Orbis"), test::make_rec("KOM", "Kometa")},
                   {test::model_rec("ORB", "KM1", "Kometa", 1)},
                   {test::version_rec("ORB", "KM1", "V1", 1, "1.6 Comfort", "9500000", "PLN",
                                      "11000000", "PLN"),
                    test::version_rec("ORB", "KM1", "V3", 3, "2.0 Sport", "12345678", "EUR",
                                      "10000000", "EUR")},
                   {test::option_rec("ORB", "KM1", "V3", "ABS", "System ABS", "T", "", "10000",
                                     "PLN", "20000", "PLN"),
                    test::option_rec("ORB", "KM1", "V3", "KLI", "Klimatyzacja", "", "T", "100",
                                     "EUR", "100", "EUR"),
                    test::option_rec("ORB", "KM1", "V3", "NAW", "Nawigacja", "", "T", "250000",
                                     "PLN", "300000", "PLN")},
                   remote);
}

struct folder : catalogue_folder {
    explicit folder(bool with_server = false) : catalogue_folder(with_server) {
        ctx.glob_im = "Jan";
        ctx.glob_naz = "Kowalski";
        add("TAB_KUR",
            {{{"WALUTA", "EUR"}, {"DATA", date_time{2024, 5, 16}}, {"KURS_SR", 4.3215}}});
    }
};

QString css(QPushButton* b) {
    return b->styleSheet();
}
bool green(QPushButton* b) {
    return css(b).contains(QStringLiteral("#33cc33"));
}
QColor row_colour(QTableView* g, int row) {
    return g->model()->index(row, 0).data(Qt::BackgroundRole).value<QBrush>().color();
}
// A double click as the user gives it: a click, and the second click that
// makes it double.
void double_click(QTableView* g, int row) {
    const QRect r = g->visualRect(g->model()->index(row, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Opens the vehicle screen with the desktop program's hooks for its two
// buttons (app/gui/vehicle_screen.cpp) and gives it back.
QPointer<cen_car> open_vehicle_screen(shell::context& ctx) {
    cen_car_hooks hooks;
    hooks.update = [](shell::context& c, QWidget*) { update_catalogue(c); };
    hooks.get_cen = [](shell::context& c, QWidget* parent) { get_cen(c, parent); };
    const auto handle = cen_car_opener(hooks)(ctx);
    EXPECT_TRUE(handle && handle->is_open());
    QPointer<cen_car> w;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<cen_car*>(t); s && s->isVisible()) w = s;
    return w;
}

TEST(GetCen, PricesAVersionWithItsOptionsAsTheUserClicks) {
    folder f;
    put_delivery(f, false);
    ASSERT_TRUE(import_catalogue(f.ctx).ok());
    QPointer<cen_car> screen = open_vehicle_screen(f.ctx);
    ASSERT_TRUE(screen);
    bool ran = false;
    test::on_modal<get_cen_form>([&](get_cen_form* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Kalkulacja ceny katalogowej"));
        EXPECT_EQ(w->opc_mr(1)->text(), QStringLiteral("(ORB) - Orbis"));
        EXPECT_TRUE(w->opc_mr(2)->isEnabled());
        EXPECT_EQ(w->opc_mr(3)->text(), QStringLiteral("....."));
        EXPECT_FALSE(w->opc_mr(3)->isEnabled());
        EXPECT_TRUE(green(w->opc_mr(1)));
        EXPECT_FALSE(green(w->opc_mr(2)));
        EXPECT_TRUE(green(w->opc_md(1)) && green(w->opc_wr(1)));
        EXPECT_FALSE(w->opc_md(2)->isEnabled());
        EXPECT_EQ(w->lab_wersje()->text(), QStringLiteral("Wersje modelu (KM1)"));
        EXPECT_EQ(w->pole_model()->text(), QStringLiteral("Kometa"));
        EXPECT_EQ(w->p_cr()->text(), QStringLiteral("95,000.00"));
        EXPECT_EQ(w->lab_suma()->text(),
                  QStringLiteral("RAZEM (netto): cena zakupu: 0.00 zł, cena dla dealera: "
                                 "95,000.00zł, cena dla klienta: 110,000.00zł"));

        // Version 3, on the third button.
        EXPECT_FALSE(w->opc_wr(2)->isEnabled());
        EXPECT_EQ(w->opc_wr(3)->text(), QStringLiteral("(V3 ) - 2.0 Sport"));
        QTest::mouseClick(w->opc_wr(3), Qt::LeftButton);
        EXPECT_TRUE(green(w->opc_wr(3)));
        EXPECT_FALSE(green(w->opc_wr(1)));
        EXPECT_EQ(w->pole_wersja()->text(), QStringLiteral("2.0 Sport"));
        EXPECT_EQ(w->pole_kod_wr()->text(), QStringLiteral("V3 "));
        EXPECT_EQ(w->p_cr()->text(), QStringLiteral("123,456.78"));
        EXPECT_EQ(w->p_wr()->text(), QStringLiteral("EUR"));
        EXPECT_EQ(w->lab_opcje()->text(), QStringLiteral("Lista opcji wersji (KM1) (V3 )"));
        QTableView* g = w->Grid1();
        ASSERT_EQ(g->model()->rowCount(), 3);
        const char* heads[] = {"Kd.",       "Opcja",  "Opis",       "Cena zak.", "Waluta",
                               "Cena dea.", "Waluta", "Cena sprz.", "Waluta",    "Wykluczenia"};
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(g->model()->headerData(c, Qt::Horizontal).toString().toStdString(), heads[c]);
        EXPECT_EQ(g->model()->index(1, 2).data().toString(),
                  QStringLiteral("Klimatyzacja linia 2"));
        EXPECT_EQ(row_colour(g, 0), QColor(Qt::yellow));
        EXPECT_EQ(row_colour(g, 1), QColor(Qt::lightGray));
        // 123,456.78 EUR at 4.3215 is 533,518.47; the standard ABS adds 100.00.
        const QString before = w->lab_suma()->text();
        EXPECT_TRUE(before.contains(QStringLiteral("dealera: 533,618.47zł")))
            << before.toStdString();

        // A double click on the standard row changes nothing; on an option
        // it marks it (cyan) and adds its prices, again it takes them off.
        double_click(g, 0);
        EXPECT_EQ(w->lab_suma()->text(), before);
        double_click(g, 1);
        EXPECT_EQ(row_colour(g, 1), QColor(Qt::cyan));
        EXPECT_TRUE(w->lab_suma()->text().contains(QStringLiteral("dealera: 533,622.79zł")))
            << w->lab_suma()->text().toStdString();
        EXPECT_EQ(g->currentIndex().row(), 1);
        test::screenshot(w, "get_cen");
        double_click(g, 1);
        EXPECT_EQ(w->lab_suma()->text(), before);
        EXPECT_EQ(row_colour(g, 1), QColor(Qt::lightGray));

        // Another make: its (empty) models, nothing priced.
        QTest::mouseClick(w->opc_mr(2), Qt::LeftButton);
        EXPECT_TRUE(green(w->opc_mr(2)));
        EXPECT_EQ(w->opc_md(1)->text(), QStringLiteral("....."));
        EXPECT_EQ(g->model()->rowCount(), 0);
        EXPECT_EQ(w->lab_opcje()->text(), QStringLiteral("Lista opcji"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(screen->bt_cen(), Qt::LeftButton);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QApplication::activeModalWidget());
    // The option list went with the window.
    EXPECT_FALSE(f.ctx.areas.at("WP_TMP"));
    screen->close();
}

TEST(GetCen, TheVehicleScreensTransferFillsWhatTheConfiguratorShows) {
    folder f(true);
    put_delivery(f, true);
    f.put_remote(A + "_cars.xml", test::catalogue_xml({{{"vin", "WDB11111111000001"},
                                                        {"marka", "ORBIS"},
                                                        {"model", "Kometa"},
                                                        {"status", "Z-1"}}}));
    QPointer<cen_car> screen = open_vehicle_screen(f.ctx);
    ASSERT_TRUE(screen);
    QTest::mouseClick(screen->bt_ref(), Qt::LeftButton);
    EXPECT_EQ(f.note.messages().back().text, "Zakończono transfer plików i aktualizację...");
    EXPECT_EQ(f.count("POJAZDY"), 1u);
    EXPECT_EQ(f.count("WYPOSAZ"), 3u);
    // The VIN lookup of the screen now finds the fetched vehicle.
    test::type_text(screen->pole_vin(), QStringLiteral("WDB111"));
    EXPECT_EQ(screen->pole_model()->text(), QStringLiteral("Kometa"));
    bool ran = false;
    test::on_modal<get_cen_form>([&](get_cen_form* w) {
        ran = true;
        EXPECT_EQ(w->opc_mr(2)->text(), QStringLiteral("(KOM) - Kometa"));
        EXPECT_TRUE(w->opc_wr(3)->isEnabled());
        w->Command1()->click();
    });
    QTest::mouseClick(screen->bt_cen(), Qt::LeftButton);
    EXPECT_TRUE(ran);
    screen->close();
}

}  // namespace
}  // namespace orb::vehicles::ui
