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
// zam_dod_args: the nine values the add-to-order form takes, from the shown
// detail fields (VAT below zero counts as 0; gross recomputed from them).
#pragma once

#include <cstdint>
#include <string>

#include "pricelist/record_display.h"
#include "store/table.h"

namespace orb::pricelist {

std::string ref_zam(store::table* zm);

struct zam_dod_args {
    std::string type_letter;  // "X" on the basic list
    int64_t recno = 0;        // the current record in the list table
    double indeks = 0;
    std::string kod_prod;  // the "Oznaczenie" field, 20 characters
    std::string nazwa;
    std::string jedn_miary;
    double net = 0;  // in zloty
    double vat = 0;  // 0 when below 0
    double gross = 0;
};

zam_dod_args order_args(const std::string& type_letter, int64_t recno, const record_fields& f);

}  // namespace orb::pricelist
