// The order summary text of the price-list screen and the add-to-order values.
#include "pricelist/screen/screen_order.h"

#include <gtest/gtest.h>

#include "common/error_sink.h"
#include "orders/current_order.h"
#include "store/database.h"

namespace orb::pricelist {
namespace {

TEST(ref_zam, no_order_open_shows_zero_totals) {
    EXPECT_EQ(ref_zam(nullptr),
              "Bieżące zamówienie: \rPozycji: 0, Ilość: 0.00 szt.\rWartość netto: 0.00 zł\r\r");
}

TEST(ref_zam, lines_totals_and_deleted_lines) {
    null_error_sink errors;
    auto db = store::database::open_memory(errors);
    ASSERT_TRUE(db && db->create_table(orders::zm_def()));
    auto t = db->open("ZM", store::access::exclusive);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("  AB-1")},
                           {"JEDN_MIARY", std::string("szt.")},
                           {"CENA", 12.5},
                           {"ILOSC", 2.0}}));
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("GONE")}, {"CENA", 99.0}, {"ILOSC", 5.0}}));
    ASSERT_TRUE(t->remove());  // deleted lines are not part of the order
    ASSERT_TRUE(t->append({{"KOD_PROD", std::string("Ż-9")},
                           {"JEDN_MIARY", std::string("l")},
                           {"CENA", 0.335},
                           {"ILOSC", 1234567.5}}));  // stored as 0.34
    t->go_top();
    const int64_t on = t->recno();
    EXPECT_EQ(ref_zam(t.get()),
              "Bieżące zamówienie: \r"
              "Pozycji: 2, Ilość: 1234569.50 szt.\r"
              "Wartość netto: 419777.95 zł\r"
              "\r"
              "AB-1         2.00szt. x 12.50zł\r"
              "Ż-9   1234567.50l x 0.34zł\r");
    EXPECT_EQ(t->recno(), on);  // the cursor is put back
}

TEST(order_line, vat_below_zero_counts_as_zero) {
    record_fields f;
    f.indeks = 12345678;
    f.oznaczenie = "A-1                 ";
    f.nazwa = "Wałek";
    f.jedn_m = "szt.";
    f.net = 10;
    for (const auto& [vat, want_vat, gross] :
         {std::tuple{23.0, 23.0, 12.3}, std::tuple{-1.0, 0.0, 10.0}, std::tuple{0.0, 0.0, 10.0}}) {
        f.vat = vat;
        const orders::new_line a = order_line(f);
        EXPECT_EQ(a.indeks, 12345678);
        EXPECT_EQ(a.kod_prod, "A-1                 ");
        EXPECT_EQ(a.nazwa, "Wałek");
        EXPECT_EQ(a.jedn_miary, "szt.");
        EXPECT_EQ(a.vat, want_vat);
        EXPECT_EQ(a.ilosc, 1);
        EXPECT_DOUBLE_EQ(orders::gross_of(a), gross);
    }
}

// The line and the gross label from the boxes as the dealer typed over
// them: a decimal comma or point, a text that is no number counts as 0.
TEST(order_line, typed_details_are_read_as_the_dealer_types_numbers) {
    struct case_ {
        const char* net;
        const char* vat;
        double cena;
        double want_vat;
        const char* label;
    };
    const case_ cases[] = {
        {"20,50", "23", 20.5, 23, "25.22 zł"}, {"20.5", "8", 20.5, 8, "22.14 zł"},
        {"", "23", 0, 23, "0.00 zł"},          {"abc", "23", 0, 23, "0.00 zł"},
        {"10", "-1", 10, 0, "10.00 zł"},       {"10", "", 10, 0, "10.00 zł"},
        {"1 000", "23", 0, 23, "0.00 zł"},  // no thousands separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.net) + " / " + c.vat);
        const orders::new_line l =
            order_line(shown_details{"4711", "AB-1", "Wałek", "szt.", c.net, c.vat});
        EXPECT_EQ(l.indeks, 4711);
        EXPECT_EQ(l.kod_prod, "AB-1");
        EXPECT_DOUBLE_EQ(l.cena, c.cena);
        EXPECT_DOUBLE_EQ(l.vat, c.want_vat);
        EXPECT_EQ(gross_label(c.net, c.vat), c.label);
    }
}

}  // namespace
}  // namespace orb::pricelist
