// The road of an order through the real windows: the price-list screen on
// the basic list, a search typed into the search box, a double click on the
// found row opening the add-to-order form, the current-order form with its
// line and totals, the registration into the archive, and the archive form
// showing the order. A picture of each window is saved under the build
// folder (screenshots/road_*.png).
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "../../shell/ui/modal_driver.h"
#include "formats/xls_read.h"
#include "orders/current_order.h"
#include "orders/ui/zam_akt_form.h"
#include "orders/ui/zam_arch_form.h"
#include "orders/ui/zam_dod_form.h"
#include "pricelist/ui/cen_zew.h"
#include "pricelist/ui/list_model.h"
#include "pricelist/ui/order_hooks.h"
#include "shell/settings_groups.h"
#include "store/access.h"
#include "support/order_folder.h"

namespace orb::pricelist::ui {
namespace {

using test::num;
using test::txt;
using test::when;

// A data folder with the basic list, the substitutes and the order archive,
// the settings at their defaults, and no update due today.
struct road_folder : test::order_folder {
    road_folder() {
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
        ctx.glob_vat_a = 23;
        ctx.profile.glob_adr1 = "AUTO-SERWIS";
        ctx.has_status = true;
        ctx.settings.set("cen_dst0", shell::setting_value::of_number(123));
        ctx.settings.set("akt_uzup", shell::setting_value::of_text("20120701103000"));
        ctx.settings.set("akt_uday", shell::setting_value::of_date({2012, 7, 2}));
        add("CENY_XX", {{{"KOD_PROD", "B-7"},
                         {"NAZWA", "Amortyzator"},
                         {"CENA", 100.0},
                         {"INDEKS", 7.0},
                         {"JEDN_MIARY", "szt."}},
                        {{"KOD_PROD", "A-100"},
                         {"NAZWA", "Wałek"},
                         {"CENA", 10.0},
                         {"INDEKS", 100.0},
                         {"JEDN_MIARY", "szt."}},
                        {{"KOD_PROD", "AB-20"},
                         {"NAZWA", "Łożysko"},
                         {"CENA", 20.5},
                         {"INDEKS", 20.0},
                         {"JEDN_MIARY", "kpl"}},
                        {{"KOD_PROD", "C-1"},
                         {"NAZWA", "Bęben"},
                         {"CENA", 1.0},
                         {"INDEKS", 1.0},
                         {"JEDN_MIARY", "szt."}}});
        EXPECT_TRUE(store::open_dbc(ctx, "CEN", "ZAMIEN", "S", "ZMM"));
    }

    size_t sheet_rows() {
        auto s = formats::read_xls_first_sheet(file("X"), 9);
        EXPECT_TRUE(s) << file("X");
        return s ? s->rows.size() : 0;
    }
};

void shoot(QWidget* w, const char* name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // The test program lives in <build>/tests.
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(w->grab().save(dir + "/road_" + name + ".png")) << name;
}

cen_zew* open_price_screen(shell::context& ctx) {
    // The opener and the order hooks exactly as the desktop program has them.
    const shell::screen_opener open = cen_zew_opener(with_order_forms({}));
    if (!open(ctx)) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<cen_zew*>(w); s && s->isVisible()) return s;
    return nullptr;
}

std::string current_code(const cen_zew& w) {
    const QModelIndex i = w.grid()->currentIndex();
    return i.isValid() ? w.model()->index(i.row(), 0).data().toString().trimmed().toStdString()
                       : "";
}

QString cell(const QAbstractItemModel* m, int row, int col) {
    return m->index(row, col).data().toString().trimmed();
}

// A user's double click on the grid's current row: press, release, double
// click, release (the test library's double click alone sends only the third).
void double_click_current_row(cen_zew& screen) {
    const QRect row = screen.grid()->visualRect(screen.grid()->currentIndex());
    QTest::mouseClick(screen.grid()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(screen.grid()->viewport(), Qt::LeftButton, {}, row.center());
}

TEST(order_road, from_the_price_list_to_the_archive) {
    road_folder f;
    QPointer<cen_zew> screen = open_price_screen(f.ctx);
    ASSERT_TRUE(screen);
    test::activate(screen, screen->pole_szukaj());
    QApplication::processEvents();
    EXPECT_EQ(current_code(*screen), "A-100");  // the first item in code order

    // The search moves the grid to the found item without showing it yet.
    QTest::keyClicks(screen->pole_szukaj(), "ab");
    ASSERT_EQ(current_code(*screen), "AB-20");
    shoot(screen, "1_cen_zew");

    bool dod_seen = false;
    test::on_modal<orders::ui::zam_dod_form>([&](orders::ui::zam_dod_form* d) {
        dod_seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Dodaj do zamówienia"));
        EXPECT_EQ(d->pole_oznaczenie()->text().trimmed(), QStringLiteral("AB-20"));
        EXPECT_EQ(d->pole_nazwa()->text(), QStringLiteral("Łożysko"));
        // The basic list shows every unit as "szt.", whatever the record holds.
        EXPECT_EQ(d->pole_jedn()->text(), QStringLiteral("szt."));
        EXPECT_EQ(d->pole_netto()->text().trimmed(), QStringLiteral("20.50"));
        EXPECT_EQ(d->pole_brutto()->text().trimmed(), QStringLiteral("25.22"));
        EXPECT_EQ(d->pole_ilosc()->value(), 1.0);
        shoot(d, "2_zam_dod");
        // The preset quantity is selected on entry: typing replaces it.
        QLineEdit* e = d->pole_ilosc()->findChild<QLineEdit*>();
        QTest::keyClicks(e, "3");
        QTest::mouseClick(d->bt_dodaj(), Qt::LeftButton);
        QApplication::processEvents();
        if (d->isVisible()) {
            ADD_FAILURE() << "the add-to-order form stayed open";
            d->reject();
        }
    });
    double_click_current_row(*screen);
    ASSERT_TRUE(dod_seen);
    ASSERT_TRUE(screen);

    // The line is in ZM and in the workbook; the screen's summary counts it.
    const auto lines = orders::current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "AB-20");
    EXPECT_EQ(lines[0].ilosc, 3);
    EXPECT_EQ(lines[0].cena, 20.5);
    EXPECT_EQ(lines[0].indeks, 20);
    EXPECT_EQ(lines[0].jedn_miary, "szt.");
    EXPECT_EQ(f.sheet_rows(), 2u);
    EXPECT_TRUE(
        screen->pole_zam()->toPlainText().contains(QStringLiteral("Pozycji: 1, Ilość: 3.00")))
        << screen->pole_zam()->toPlainText().toStdString();

    // "Bieżące zamówienie": the line and the totals, then "Zarejestruj".
    bool akt_seen = false;
    test::on_modal<orders::ui::zam_akt_form>([&](orders::ui::zam_akt_form* a) {
        akt_seen = true;
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Bieżące zamówienie"));
        EXPECT_EQ(a->lab_naglowek()->text(), QStringLiteral("Aktualne zamówienie"));
        auto* m = a->grid()->model();
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_EQ(cell(m, 0, 0), QStringLiteral("20"));
        EXPECT_EQ(cell(m, 0, 1), QStringLiteral("AB-20"));
        EXPECT_EQ(cell(m, 0, 2), QStringLiteral("Łożysko"));
        EXPECT_EQ(cell(m, 0, 6), QStringLiteral("3.00"));
        EXPECT_EQ(a->lab_pozycji()->text().simplified(), QStringLiteral("ilość pozycji: 1"));
        EXPECT_EQ(a->lab_sztuk()->text().simplified(), QStringLiteral("ilość sztuk: 3.00 szt."));
        EXPECT_EQ(a->lab_wartosc()->text().simplified(),
                  QStringLiteral("wartość zamówienia: 61.50 zł"));
        shoot(a, "3_zam_akt");
        QTest::mouseClick(a->bt_zarejestruj(), Qt::LeftButton);
        EXPECT_FALSE(a->bt_zarejestruj()->isEnabled());
        EXPECT_TRUE(a->bt_wyslij()->isEnabled());
        shoot(a, "4_zam_akt_registered");
        QTest::mouseClick(a->bt_rezygnacja(), Qt::LeftButton);
    });
    QTest::mouseClick(screen->bt_biezace(), Qt::LeftButton);
    ASSERT_TRUE(akt_seen);
    ASSERT_TRUE(screen);

    // The numbered header and its line in the archive.
    const auto heads = f.rows("ZAM_ARCH");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(num(heads[0], "NUM_EWID"), 1);
    EXPECT_EQ(txt(heads[0], "FORMAT"), "X");
    EXPECT_EQ(num(heads[0], "DOSTAWCA"), 123);
    EXPECT_EQ(num(heads[0], "WARTOSC"), 61.5);
    EXPECT_EQ(when(heads[0], "TIME_REJ"), (date_time{2012, 7, 2, 9, 0, 0}));
    EXPECT_TRUE(when(heads[0], "TIME_WYS").empty());
    const auto parts = f.rows("ZAM_PART", 1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(num(parts[0], "NUM_EWID"), 1);
    EXPECT_EQ(num(parts[0], "LICZ_PORZ"), 1);
    EXPECT_EQ(txt(parts[0], "KOD_PROD"), "AB-20");
    EXPECT_EQ(txt(parts[0], "NAZWA"), "Łożysko");
    EXPECT_EQ(num(parts[0], "ILOSC"), 3);
    EXPECT_EQ(num(parts[0], "CENA"), 20.5);
    EXPECT_EQ(num(parts[0], "VAT"), 23);
    EXPECT_EQ(num(parts[0], "INDEKS"), 20);
    // The working set is empty and its workbook holds the header row only.
    EXPECT_TRUE(orders::current_lines(f.ctx).empty());
    EXPECT_EQ(f.sheet_rows(), 1u);
    // Back on the screen, its summary is run again when it becomes active
    // (the offscreen platform has no window manager to give the screen the
    // activation back once the form has closed; the test does it).
    test::activate(screen, screen->pole_szukaj());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(screen->pole_zam()->toPlainText().contains(QStringLiteral("Pozycji: 0")))
        << screen->pole_zam()->toPlainText().toStdString();

    // "Archiwum zamówień" shows the order with its line.
    bool arch_seen = false;
    test::on_modal<orders::ui::zam_arch_form>([&](orders::ui::zam_arch_form* a) {
        arch_seen = true;
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Bieżące zamówienie"));
        EXPECT_EQ(a->lab_naglowek()->text(), QStringLiteral("Aktualne zamówienie"));
        auto* o = a->orders_grid()->model();
        ASSERT_EQ(o->rowCount(), 1);
        EXPECT_EQ(cell(o, 0, 0), QStringLiteral("2012.07.02"));
        EXPECT_EQ(cell(o, 0, 1), QStringLiteral("61.50"));
        EXPECT_EQ(cell(o, 0, 2), QStringLiteral("X"));
        EXPECT_EQ(cell(o, 0, 3), QStringLiteral("123"));
        EXPECT_EQ(cell(o, 0, 5), QStringLiteral("1"));
        auto* l = a->lines_grid()->model();
        ASSERT_EQ(l->rowCount(), 1);
        EXPECT_EQ(cell(l, 0, 0), QStringLiteral("AB-20"));
        EXPECT_EQ(cell(l, 0, 4), QStringLiteral("61.50"));
        EXPECT_EQ(a->lab_wartosc()->text().simplified(),
                  QStringLiteral("wartość zamówienia: 61.50 zł"));
        EXPECT_TRUE(a->bt_wyslij()->isEnabled());
        EXPECT_TRUE(a->bt_ustaw()->isEnabled());
        shoot(a, "5_zam_arch");
        QTest::mouseClick(a->bt_rezygnacja(), Qt::LeftButton);
    });
    QTest::mouseClick(screen->bt_archiwum(), Qt::LeftButton);
    ASSERT_TRUE(arch_seen);

    EXPECT_TRUE(f.note.messages().empty());
    EXPECT_TRUE(f.errors.reports.empty());
    screen->close();
    QApplication::processEvents();
}

TEST(order_road, the_working_set_outlives_the_screen) {
    road_folder f;
    QPointer<cen_zew> screen = open_price_screen(f.ctx);
    ASSERT_TRUE(screen);
    test::activate(screen, screen->pole_szukaj());
    // A Polish letter finds the item by its name.
    test::type_text(screen->pole_szukaj(), QStringLiteral("ł"));
    ASSERT_EQ(current_code(*screen), "AB-20");
    test::on_modal<orders::ui::zam_dod_form>([](orders::ui::zam_dod_form* d) {
        QTest::keyClicks(d->pole_ilosc()->findChild<QLineEdit*>(), "2");
        QTest::mouseClick(d->bt_dodaj(), Qt::LeftButton);
    });
    double_click_current_row(*screen);
    // A second item, given up with "Rezygnacja": nothing is added.
    QTest::keyClick(screen->pole_szukaj(), Qt::Key_Backspace);
    QTest::keyClicks(screen->pole_szukaj(), "b-");
    ASSERT_EQ(current_code(*screen), "B-7");
    bool given_up = false;
    test::on_modal<orders::ui::zam_dod_form>([&](orders::ui::zam_dod_form* d) {
        given_up = true;
        EXPECT_EQ(d->pole_oznaczenie()->text().trimmed(), QStringLiteral("B-7"));
        QTest::keyClicks(d->pole_ilosc()->findChild<QLineEdit*>(), "5");
        QTest::mouseClick(d->bt_rezygnacja(), Qt::LeftButton);
    });
    double_click_current_row(*screen);
    ASSERT_TRUE(given_up);
    ASSERT_EQ(orders::current_lines(f.ctx).size(), 1u);

    // Esc closes the screen; the next opening reads the working set back
    // from its workbook, Polish letters included.
    QTest::keyClick(screen, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(screen);
    screen = open_price_screen(f.ctx);
    ASSERT_TRUE(screen);
    const auto lines = orders::current_lines(f.ctx);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kod_prod, "AB-20");
    EXPECT_EQ(lines[0].nazwa, "Łożysko");
    EXPECT_EQ(lines[0].ilosc, 2);
    EXPECT_EQ(lines[0].cena, 20.5);
    EXPECT_EQ(lines[0].indeks, 20);
    EXPECT_TRUE(
        screen->pole_zam()->toPlainText().contains(QStringLiteral("Pozycji: 1, Ilość: 2.00")))
        << screen->pole_zam()->toPlainText().toStdString();
    EXPECT_TRUE(f.note.messages().empty());
    EXPECT_TRUE(f.errors.reports.empty());
    screen->close();
    QApplication::processEvents();
}

}  // namespace
}  // namespace orb::pricelist::ui
