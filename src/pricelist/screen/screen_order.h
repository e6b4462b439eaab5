// What the price-list screen shows of, and hands to, the current order.
//
// ref_zam: the summary text of the visible lines of the order work table ZM
// (none open: no lines), each line ended by a carriage return alone:
//   "Bieżące zamówienie: "
//   "Pozycji: " + count + ", Ilość: " + sum of quantities (2 decimals) + " szt."
//   "Wartość netto: " + sum of quantity × price (2 decimals) + " zł"
//   ""
//   per line: code trimmed, " ", quantity right-aligned in 12 with 2 decimals,
//   unit trimmed, " x ", price with 2 decimals, "zł".
//
// order_line: the new order line the add-to-order form takes, from the
// detail fields the screen shows, as the dealer may have typed over them:
// numbers with a decimal comma or point, 0 while a text is no number; VAT
// below zero counts as 0. gross_label: the gross price the screen shows
// beside the typed net price and VAT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orders/order_line.h"
#include "pricelist/screen/record_display.h"
#include "store/table.h"

namespace orb::pricelist {

std::string ref_zam(store::table* zm);

// The detail fields as the screen's boxes hold them.
struct shown_details {
    std::string indeks;
    std::string oznaczenie;  // the "Oznaczenie" field, 20 characters
    std::string nazwa;
    std::string jedn_m;
    std::string net;
    std::string vat;
};

// A number as the dealer types it (decimal comma or point); 0 while the text
// is no number.
double typed_number(std::string_view text);

orders::new_line order_line(const record_fields& f);
orders::new_line order_line(const shown_details& d);
std::string gross_label(std::string_view net, std::string_view vat);

}  // namespace orb::pricelist
