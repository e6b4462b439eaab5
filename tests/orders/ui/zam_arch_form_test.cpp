// The order archive form: orders newest first, the selected order's lines
// with their confirmation colours and captions, the button states,
// "Ustaw status 'wysłano'", "Wyślij" and Esc.
#include "orders/ui/zam_arch_form.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "orders/ui/archive_models.h"
#include "shell/ui/modal_driver.h"
#include "support/forms_fixture.h"

namespace orb::orders::ui {
namespace {

using test::txt;
using test::when;

struct zam_arch_fixture : ::testing::Test {
    test::forms_folder f;
    const date_time d1{2012, 6, 1}, m1{2012, 6, 1, 10, 0, 0};
    const date_time d2{2012, 6, 3}, m2{2012, 6, 3, 8, 30, 0};
    const date_time d3{2012, 6, 5}, m3{2012, 6, 5, 7, 0, 0};
    const date_time sent{2012, 6, 6, 12, 0, 0};

    void SetUp() override {
        // Order 1: sent, one line. Order 2: not sent, three lines in every
        // confirmation state (0 of 0 is green). Order 3, the newest: no lines.
        f.archive_order(d1, 1, m1, 20, sent);
        f.archive_line(d1, 1, m1, 1, "S-1", 2, 10);
        f.archive_order(d2, 2, m2, 18);
        f.archive_line(d2, 2, m2, 1, "G-1", 3, 2, 3, {2012, 6, 4, 9, 0, 0});
        f.archive_line(d2, 2, m2, 2, "Y-2", 4, 3, 1, {2012, 6, 4, 9, 0, 0});
        f.archive_line(d2, 2, m2, 3, "Z-3", 0, 5, 0);
        f.archive_line(d2, 2, m2, 4, "N-4", 1, 0.5, 0);
        f.archive_order(d3, 3, m3, 0);
    }

    static int row_of(zam_arch_form& form, int num_ewid) {
        const auto& o = form.orders_data()->orders();
        for (size_t i = 0; i < o.size(); ++i)
            if (o[i].num_ewid == num_ewid) return int(i);
        return -1;
    }
    static void click_row(zam_arch_form& form, int row) {
        QTableView* g = form.orders_grid();
        const QRect r = g->visualRect(form.orders_data()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        test::settle();
    }
};

TEST_F(zam_arch_fixture, orders_newest_first_and_the_newest_shown_on_opening) {
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    EXPECT_EQ(form.windowTitle(), "Bieżące zamówienie");
    EXPECT_EQ(form.lab_naglowek()->text(), "Aktualne zamówienie");
    auto* m = form.orders_data();
    const char* headers[] = {"Data", "Wartość", "Frm.", "Dost.", "Dat.wys.", "ID", "Dat.rej."};
    ASSERT_EQ(m->columnCount(), 7);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(headers[c]));
    ASSERT_EQ(m->rowCount(), 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(m->data(m->index(r, 5), Qt::DisplayRole).toInt(), 3 - r);
    EXPECT_EQ(m->data(m->index(2, 4), Qt::DisplayRole).toString(), "2012.06.06 12:00:00");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "2012.06.05");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), test_grey());
    // The newest order has no lines: nothing to send or print, but it can be marked.
    ASSERT_TRUE(form.shown());
    EXPECT_EQ(form.shown()->num_ewid, 3);
    EXPECT_EQ(form.lines_data()->rowCount(), 0);
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    EXPECT_TRUE(form.bt_ustaw()->isEnabled());
    EXPECT_FALSE(form.bt_wydrukuj()->isEnabled());
    EXPECT_EQ(form.bt_ustaw()->text(), "Ustaw status 'wysłano'");
}

TEST_F(zam_arch_fixture, selecting_an_order_shows_its_lines_colours_and_captions) {
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    form.orders_grid()->setFocus();
    QTest::keyClick(form.orders_grid(), Qt::Key_Down);  // moving to a row shows it
    test::settle();
    ASSERT_TRUE(form.shown());
    ASSERT_EQ(form.shown()->num_ewid, 2);
    auto* m = form.lines_data();
    const char* headers[] = {"Oznaczenie", "Nazwa",      "Ilość",  "Cena netto", "Wart.netto",
                             "Potwierdz.", "Data potw.", "Indeks", "Lp.",        "Uwagi"};
    ASSERT_EQ(m->columnCount(), 10);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(headers[c]));
    ASSERT_EQ(m->rowCount(), 4);
    const struct {
        const char* code;
        QColor colour;
        const char* value;
    } rows[] = {{"G-1", test_green(), "6.00"},
                {"Y-2", test_yellow(), "12.00"},
                {"Z-3", test_green(), "0.00"},  // 0 confirmed of 0 ordered
                {"N-4", test_grey(), "0.50"}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(rows[r].code);
        EXPECT_EQ(m->data(m->index(r, 0), Qt::DisplayRole).toString(), rows[r].code);
        EXPECT_EQ(m->data(m->index(r, 4), Qt::DisplayRole).toString(), rows[r].value);
        EXPECT_EQ(m->data(m->index(r, 8), Qt::DisplayRole).toInt(), r + 1);
        for (int c : {0, 5, 9})
            EXPECT_EQ(m->data(m->index(r, c), Qt::BackgroundRole).value<QBrush>().color(),
                      rows[r].colour);
    }
    EXPECT_EQ(m->data(m->index(1, 6), Qt::DisplayRole).toString(), "2012.06.04 09:00:00");
    EXPECT_EQ(form.lab_pozycji()->text(), "ilość pozycji: 4");
    EXPECT_EQ(form.lab_sztuk()->text(), "ilość sztuk: 8.00 szt.");
    EXPECT_EQ(form.lab_wartosc()->text(), "wartość zamówienia: 18.50 zł");
    EXPECT_EQ(form.lab_wysylka()->text().trimmed(), "data wysyłki:");
    EXPECT_TRUE(form.bt_wyslij()->isEnabled());
    EXPECT_TRUE(form.bt_ustaw()->isEnabled());
    EXPECT_TRUE(form.bt_wydrukuj()->isEnabled());
    test::shoot(&form, "zam_arch");

    // A sent order: its sending moment, nothing to send or mark.
    click_row(form, row_of(form, 1));
    ASSERT_EQ(form.shown()->num_ewid, 1);
    EXPECT_EQ(form.lab_wysylka()->text(), "data wysyłki: 2012.06.06 12:00:00");
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    EXPECT_FALSE(form.bt_ustaw()->isEnabled());
    EXPECT_TRUE(form.bt_wydrukuj()->isEnabled());
}

TEST_F(zam_arch_fixture, marking_as_sent_is_at_once_and_final_after_reselecting) {
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    click_row(form, row_of(form, 2));
    f.clock.set({2012, 7, 2, 15, 0, 0});
    QTest::mouseClick(form.bt_ustaw(), Qt::LeftButton);
    test::settle();
    EXPECT_TRUE(f.note.messages().empty());  // no question
    const auto heads = f.rows("ZAM_ARCH");
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(when(heads[1], "TIME_WYS"), (date_time{2012, 7, 2, 15, 0, 0}));
    EXPECT_EQ(txt(heads[1], "RODZ_WYS"), "M");
    const int r = row_of(form, 2);
    EXPECT_EQ(form.orders_data()->data(form.orders_data()->index(r, 4), Qt::DisplayRole).toString(),
              "2012.07.02 15:00:00");
    // The buttons follow only when a row is selected again.
    EXPECT_TRUE(form.bt_ustaw()->isEnabled());
    click_row(form, row_of(form, 3));
    click_row(form, r);
    EXPECT_FALSE(form.bt_ustaw()->isEnabled());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    EXPECT_EQ(form.lab_wysylka()->text(), "data wysyłki: 2012.07.02 15:00:00");
}

TEST_F(zam_arch_fixture, sending_reports_keeps_the_button_and_focuses_wydrukuj) {
    zam_arch_form form(f.ctx);
    form.show();
    test::activate(&form);
    click_row(form, row_of(form, 2));
    QTest::mouseClick(form.bt_wyslij(), Qt::LeftButton);
    test::settle();
    // With no server configured the sending fails and says so itself.
    EXPECT_FALSE(f.note.messages().empty());
    EXPECT_TRUE(form.bt_wyslij()->isEnabled());  // until another row is selected
    EXPECT_TRUE(form.bt_wydrukuj()->hasFocus());
    EXPECT_TRUE(when(f.rows("ZAM_ARCH")[1], "TIME_WYS").empty());
}

TEST_F(zam_arch_fixture, esc_closes) {
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    QTest::keyClick(form.orders_grid(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(zam_arch_form, an_empty_archive_opens_with_nothing_enabled) {
    test::forms_folder f;
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    EXPECT_EQ(form.orders_data()->rowCount(), 0);
    EXPECT_FALSE(form.shown());
    EXPECT_FALSE(form.bt_wyslij()->isEnabled());
    EXPECT_FALSE(form.bt_ustaw()->isEnabled());
    EXPECT_FALSE(form.bt_wydrukuj()->isEnabled());
    QTest::mouseClick(form.bt_ustaw(), Qt::LeftButton);  // disabled: nothing happens
    EXPECT_TRUE(f.rows("ZAM_ARCH").empty());
}

}  // namespace
}  // namespace orb::orders::ui
