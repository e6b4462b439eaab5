// The record display: detail fields, net price at the list's rate and the
// gross label, VAT below zero, the "V" list's own unit and VAT.
#include "pricelist/screen/record_display.h"

#include <gtest/gtest.h>

namespace orb::pricelist {
namespace {

store::record item(const std::string& kod, const std::string& nazwa, double cena, double cena_d,
                   double vat = 0, const std::string& jm = "kpl   ", double indeks = 0) {
    return {{"INDEKS", indeks}, {"KOD_PROD", kod}, {"NAZWA", nazwa},  {"CENA", cena},
            {"CENA_D", cena_d}, {"VAT", vat},      {"JEDN_MIARY", jm}};
}

TEST(record_display, prices_by_type_rate_and_vat) {
    struct c {
        const char* letter;
        double cena, cena_d, rate, rec_vat, glob_vat;
        double net, vat, gross;
        const char* gross_text;
    } cases[] = {
        {"X", 10.005, 0, 1, 0, 23, 10.01, 23, 12.31, "12.31 zł"},  // half away from zero
        {"X", 100, 0, 1, 0, 22, 100, 22, 122, "122.00 zł"},
        {"N", 100, 0, 4.2345, 0, 23, 423.45, 23, 520.84, "520.84 zł"},  // foreign currency
        {"N", 100, 0, 0, 0, 23, 0, 23, 0, "0.00 zł"},                   // no rate row
        {"M", 99, 50, 1, 0, 23, 50, 23, 61.5, "61.50 zł"},              // retail price cena_d
        {"D", 99, 50, 2, 0, 23, 100, 23, 123, "123.00 zł"},
        {"Z", 99, 50, 1, 0, 23, 99, 23, 121.77, "121.77 zł"},  // cena, not cena_d
        {"V", 10, 0, 1, 8, 23, 10, 8, 10.8, "10.80 zł"},       // VAT of the record
        {"V", 10, 0, 1, -1, 23, 10, -1, 10, "10.00 zł"},       // below zero: gross = net
        {"X", 10, 0, 1, 0, -1, 10, -1, 10, "10.00 zł"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.letter) + " " + k.gross_text);
        const list_type* t = find_list_type(k.letter);
        ASSERT_NE(t, nullptr);
        const auto f =
            pole_ref(*t, item("AB1", "Filtr", k.cena, k.cena_d, k.rec_vat), k.rate, k.glob_vat);
        EXPECT_DOUBLE_EQ(f.net, k.net);
        EXPECT_DOUBLE_EQ(f.vat, k.vat);
        EXPECT_DOUBLE_EQ(f.gross, k.gross);
        EXPECT_EQ(f.gross_text, k.gross_text);
    }
}

TEST(record_display, detail_fields) {
    const auto x =
        pole_ref(*find_list_type("X"),
                 item("  AB-12   ", "Filtr oleju .. ", 1, 0, 0, "l     ", 12345678), 1, 23);
    EXPECT_EQ(x.indeks, 12345678);
    EXPECT_EQ(x.nazwa, "Filtr oleju");
    EXPECT_EQ(x.oznaczenie, "AB-12               ");
    EXPECT_EQ(x.oznaczenie.size(), 20u);
    EXPECT_EQ(x.jedn_m, "szt.");
    EXPECT_EQ(x.pkwiu, "");

    // Outside the basic list the index is 0, whatever the record holds.
    const auto n = pole_ref(*find_list_type("N"), item("Ł1", "Łożysko", 1, 0, 0, "kpl", 7), 1, 23);
    EXPECT_EQ(n.indeks, 0);
    EXPECT_EQ(n.oznaczenie, "Ł1" + std::string(18, ' '));  // 20 characters, not bytes
    EXPECT_EQ(n.jedn_m, "szt.");

    const auto v = pole_ref(*find_list_type("V"), item("V1", "Olej", 1, 0, 5, "l     "), 1, 23);
    EXPECT_EQ(v.jedn_m, "l     ");
    EXPECT_EQ(v.vat, 5);
}

TEST(record_display, no_current_item) {
    const auto f = pole_ref(*find_list_type("X"), {}, 1, 23);
    EXPECT_EQ(f.nazwa, "");
    EXPECT_EQ(f.oznaczenie, std::string(20, ' '));
    EXPECT_EQ(f.net, 0);
    EXPECT_EQ(f.gross_text, "0.00 zł");
    EXPECT_EQ(f.vat, 23);
}

TEST(record_display, gross_label_follows_a_typed_net_price) {
    struct c {
        double net, vat;
        const char* text;
    } cases[] = {{100, 23, "123.00 zł"},
                 {100, -5, "100.00 zł"},
                 {0.01, 23, "0.01 zł"},
                 {-10, 23, "-12.30 zł"},
                 {1234567.89, 0, "1234567.89 zł"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(gross_text(k.net, k.vat), k.text);
    }
}

}  // namespace
}  // namespace orb::pricelist
