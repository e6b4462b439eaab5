#include "orders/order_line.h"

#include "common/rounding.h"

namespace orb::orders {

double gross_price(double net, double vat) {
    if (vat < 0) vat = 0;
    return round_decimals(net * (100 + vat) / 100, 2);
}

std::string gross_text(double net, double vat) {
    const std::string digits = money_text(gross_price(net, vat));
    return (digits.empty() ? std::string("0.00") : digits) + " zł";
}

}  // namespace orb::orders
