// The order archive: orders newest first, the lines of one order with their
// confirmation colours and totals, the button states, marking as sent.
#include "orders/order_archive.h"

#include <gtest/gtest.h>

#include "store/access.h"
#include "support/order_folder.h"

namespace orb::orders {
namespace {

using test::num;
using test::txt;
using test::when;

TEST(order_archive, confirmation_colours) {
    struct c {
        double ordered, confirmed;
        line_colour colour;
    } cases[] = {
        {0, 0, line_colour::green},  {5, 5, line_colour::green},  {2.5, 2.5, line_colour::green},
        {5, 2, line_colour::yellow}, {5, 7, line_colour::yellow}, {0, 1, line_colour::yellow},
        {5, 0, line_colour::grey},
    };
    for (const auto& x : cases)
        EXPECT_EQ(confirmation_colour(x.ordered, x.confirmed), x.colour)
            << x.ordered << " / " << x.confirmed;
}

struct archive_fixture : ::testing::Test {
    test::order_folder f;
    const date_time d1{2012, 6, 1}, m1{2012, 6, 1, 10, 0, 0};
    const date_time d2{2012, 6, 3}, m2{2012, 6, 3, 8, 30, 0};

    void order(date_time d, int number, date_time m, bool deleted = false) {
        auto t = f.db().open("ZAM_ARCH", store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append({{"DATA", d},
                               {"NUM_EWID", double(number)},
                               {"TIME_REJ", m},
                               {"WARTOSC", 1.0},
                               {"FORMAT", std::string("X")},
                               {"DOSTAWCA", 77.0}}));
        if (deleted) {
            ASSERT_TRUE(t->remove());
        }
    }
    void line(date_time d, int number, date_time m, int lp, const std::string& code, double qty,
              double price, double confirmed = 0, date_time when_confirmed = {}) {
        f.add("ZAM_PART", {{{"DATA", d},
                            {"NUM_EWID", double(number)},
                            {"TIME_REJ", m},
                            {"LICZ_PORZ", double(lp)},
                            {"KOD_PROD", code},
                            {"NAZWA", "n " + code},
                            {"ILOSC", qty},
                            {"CENA", price},
                            {"VAT", 23.0},
                            {"ILOSC_POT", confirmed},
                            {"TIME_POT", when_confirmed},
                            {"INDEKS", 5.0}}});
    }
    void SetUp() override {
        order(d1, 1, m1);
        order(d2, 2, m2);
        order(d2, 3, {2012, 6, 3, 9, 0, 0}, true);  // deleted: invisible
        // Lines of both orders, appended out of order.
        line(d2, 2, m2, 2, "B2", 3, 0.335);
        line(d1, 1, m1, 1, "A1", 1, 100);
        line(d2, 2, m2, 1, "B1", 4, 2.5, 4, {2012, 6, 5, 7, 0, 0});
        line(d2, 2, m2, 3, "B3", 10, 1, 6, {2012, 6, 5, 7, 0, 0});
        line(d2, 2, m2, 4, "B4", 0, 1);
    }
};

TEST_F(archive_fixture, orders_newest_first_without_deleted_ones) {
    const auto orders = archive_orders(f.ctx);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].num_ewid, 2);
    EXPECT_EQ(orders[1].num_ewid, 1);
    EXPECT_EQ(orders[0].format, "X");
    EXPECT_EQ(orders[0].dostawca, 77);
    EXPECT_FALSE(orders[0].sent());
}

TEST_F(archive_fixture, lines_of_the_selected_order_with_colours_and_totals) {
    const auto orders = archive_orders(f.ctx);
    const order_details d = show_order(f.ctx, orders[0]);
    ASSERT_EQ(d.lines.size(), 4u);
    const char* codes[] = {"B1", "B2", "B3", "B4"};
    const line_colour colours[] = {line_colour::green, line_colour::grey, line_colour::yellow,
                                   line_colour::green};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.lines[i].licz_porz, i + 1);
        EXPECT_EQ(d.lines[i].kod_prod, codes[i]);
        EXPECT_EQ(d.lines[i].colour, colours[i]);
        EXPECT_EQ(d.lines[i].uwagi, "");
    }
    EXPECT_EQ(d.lines[1].cena, 0.34);
    EXPECT_EQ(d.lines[1].wart_netto, 1.02);
    EXPECT_EQ(d.lines[0].time_pot, (date_time{2012, 6, 5, 7, 0, 0}));
    EXPECT_EQ(d.totals.count_caption, "ilość pozycji: 4");
    EXPECT_EQ(d.totals.quantity_caption, "ilość sztuk: 17.00 szt.");
    EXPECT_EQ(d.totals.value_caption, "wartość zamówienia: 21.02 zł");
    EXPECT_EQ(d.sent_caption, "data wysyłki: ");
    EXPECT_TRUE(d.send_enabled);
    EXPECT_TRUE(d.mark_enabled);
    EXPECT_TRUE(d.print_enabled);

    // ZMO holds the same lines, rebuilt for every order shown.
    store::table* zmo = f.ctx.areas.at("ZMO");
    ASSERT_NE(zmo, nullptr);
    EXPECT_EQ(zmo->reccount(), 4);
    const order_details other = show_order(f.ctx, orders[1]);
    ASSERT_EQ(other.lines.size(), 1u);
    EXPECT_EQ(other.lines[0].kod_prod, "A1");
    zmo = f.ctx.areas.at("ZMO");
    ASSERT_NE(zmo, nullptr);
    EXPECT_EQ(zmo->reccount(), 1);
    EXPECT_EQ(txt(zmo->current(), "KOD_PROD"), "A1");
}

TEST_F(archive_fixture, an_order_without_lines) {
    order({2012, 6, 9}, 4, {2012, 6, 9, 12, 0, 0});
    const auto orders = archive_orders(f.ctx);
    ASSERT_EQ(orders[0].num_ewid, 4);
    const order_details d = show_order(f.ctx, orders[0]);
    EXPECT_TRUE(d.lines.empty());
    EXPECT_FALSE(d.send_enabled);
    EXPECT_TRUE(d.mark_enabled);
    EXPECT_FALSE(d.print_enabled);
    EXPECT_EQ(d.totals.count_caption, "ilość pozycji: 0");
}

TEST_F(archive_fixture, marking_as_sent) {
    f.clock.set({2012, 6, 10, 16, 45, 1});
    ASSERT_TRUE(mark_sent(f.ctx, 2, m2));
    const auto orders = archive_orders(f.ctx);
    ASSERT_EQ(orders[0].num_ewid, 2);
    EXPECT_EQ(orders[0].time_wys, (date_time{2012, 6, 10, 16, 45, 1}));
    EXPECT_EQ(orders[0].rodz_wys, "M");
    EXPECT_FALSE(orders[1].sent());
    const order_details d = show_order(f.ctx, orders[0]);
    EXPECT_FALSE(d.send_enabled);
    EXPECT_FALSE(d.mark_enabled);
    EXPECT_TRUE(d.print_enabled);
    EXPECT_EQ(d.sent_caption, "data wysyłki: 2012.06.10 16:45:01");

    // Until the buttons are recomputed a second press stamps it again.
    f.clock.set({2012, 6, 10, 16, 50, 0});
    ASSERT_TRUE(mark_sent(f.ctx, 2, m2));
    EXPECT_EQ(archive_orders(f.ctx)[0].time_wys, (date_time{2012, 6, 10, 16, 50, 0}));

    // No such order: nothing changes.
    EXPECT_FALSE(mark_sent(f.ctx, 2, {2012, 6, 3, 8, 30, 1}));
    EXPECT_FALSE(mark_sent(f.ctx, 9, m2));
    EXPECT_FALSE(archive_orders(f.ctx)[1].sent());
}

TEST_F(archive_fixture, the_grid_order_is_kept_by_marking) {
    store::table* zma = f.ctx.areas.at("ZMA");
    if (!zma) {
        archive_orders(f.ctx);
        zma = f.ctx.areas.at("ZMA");
    }
    ASSERT_NE(zma, nullptr);
    zma->set_order(1, true);
    zma->go_top();
    ASSERT_TRUE(mark_sent(f.ctx, 1, m1));
    EXPECT_EQ(zma->order(), 1);
    EXPECT_TRUE(zma->descending());
}

}  // namespace
}  // namespace orb::orders
