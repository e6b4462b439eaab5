// The order file: an order's lines as a T_ZMC outgoing record file
// (orders/outgoing_file.h), extension ".zmc", named by the order's
// registration moment and its number as six digits:
// 20120302090503_000007_000123.zmc. Quantities and prices travel as whole
// thousandths in fields of 10 (ILOSC) and 12 (CENA) digits.
#pragma once

#include <string>

#include "orders/outgoing_file.h"
#include "store/value.h"

namespace orb::orders {

const outgoing_kind& order_file();

// The key of the file's name: the order number as six digits.
std::string order_file_key(int num_ewid);

// One line of the file, numbered n, from the order line's values (ILOSC
// and CENA as kept; turned into thousandths here).
store::record order_file_line(int n, const std::string& kod_prod, const std::string& nazwa,
                              double ilosc, double cena, const std::string& prior, double indeks);

// Why a line of this quantity and price, kept with `decimals` decimals (as the
// current order keeps them), could never be sent: the order file carries
// both as whole thousandths in fields of 10 (ILOSC) and 12 (CENA) digits. A
// Polish message naming the limit ("Ilość 12000000.00 nie zmieści się w
// pliku zamówienia: najwyżej 9999999.99."), or "" when both fit.
std::string order_file_refusal(double quantity, double price, int decimals = 3);

}  // namespace orb::orders
