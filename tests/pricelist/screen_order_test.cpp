// The order summary text of the price-list screen and the add-to-order values.
#include "pricelist/screen_order.h"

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

TEST(order_args, vat_below_zero_counts_as_zero) {
    record_fields f;
    f.indeks = 12345678;
    f.oznaczenie = "A-1                 ";
    f.nazwa = "Wałek";
    f.jedn_m = "szt.";
    f.net = 10;
    for (const auto& [vat, want_vat, gross] :
         {std::tuple{23.0, 23.0, 12.3}, std::tuple{-1.0, 0.0, 10.0}, std::tuple{0.0, 0.0, 10.0}}) {
        f.vat = vat;
        const zam_dod_args a = order_args("M", 7, f);
        EXPECT_EQ(a.type_letter, "M");
        EXPECT_EQ(a.recno, 7);
        EXPECT_EQ(a.indeks, 12345678);
        EXPECT_EQ(a.kod_prod, "A-1                 ");
        EXPECT_EQ(a.vat, want_vat);
        EXPECT_DOUBLE_EQ(a.gross, gross);
    }
}

}  // namespace
}  // namespace orb::pricelist
