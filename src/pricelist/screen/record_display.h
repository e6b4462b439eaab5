// The record display of the price-list screen (pole_ref): the detail fields
// of the current item, worked out from the record, the list's type and rate
// and the basic VAT rate. A pure function: it reads no table and shows
// nothing.
//
//  - indeks: the record's INDEKS on the basic list, 0 elsewhere;
//  - nazwa: NAZWA without trailing blanks and dots (no_krop);
//  - oznaczenie: KOD_PROD trimmed and padded with blanks to 20 characters;
//  - jedn_m: "szt.", or the record's JEDN_MIARY on a "V" list;
//  - pkwiu: empty;
//  - vat: glob_vat_a, or the record's VAT on a "V" list (shown as it is,
//    also below zero);
//  - net: the list's price field times the rate, rounded to 2 decimals;
//  - gross: net * (100 + VAT) / 100 rounded to 2 decimals, VAT below zero
//    counting as 0; gross_text writes it with two decimals and " zł".
// An empty record (no current item) gives blank texts and zero prices.
#pragma once

#include <string>

#include "orders/order_line.h"
#include "pricelist/screen/list_types.h"
#include "store/value.h"

namespace orb::pricelist {

struct record_fields {
    double indeks = 0;
    std::string nazwa;
    std::string oznaczenie;
    std::string jedn_m;
    std::string pkwiu;
    double vat = 0;
    double net = 0;
    double gross = 0;
    std::string gross_text = "0.00 zł";
};

record_fields pole_ref(const list_type& type, const store::record& current, double rate,
                       double glob_vat_a);

// The gross price and its text (orders/order_line.h).
using orders::gross_price;
using orders::gross_text;

}  // namespace orb::pricelist
