// A new line of the current order: the one set of values that travels from
// the price-list screen (the item shown, its details as the dealer may have
// edited them) through the add-to-order form, which sets the quantity, to
// add_line (current_order.h).
#pragma once

#include <string>

namespace orb::orders {

struct new_line {
    double indeks = 0;     // the catalogue index, copied to the line
    std::string kod_prod;  // the code as shown, 20 characters
    std::string nazwa;
    std::string jedn_miary;
    double cena = 0;  // the net price in zloty
    double vat = 0;   // the VAT rate, 0 for a rate below zero
    double ilosc = 1;
};

// The gross price of a net price at a VAT rate (below zero counts as 0),
// rounded half away from zero to 2 decimals, and as the screens write it:
// "123.45 zł".
double gross_price(double net, double vat);
std::string gross_text(double net, double vat);

inline double gross_of(const new_line& l) {
    return gross_price(l.cena, l.vat);
}

}  // namespace orb::orders
