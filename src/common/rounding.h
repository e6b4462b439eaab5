// The one rounding of amounts and the one fixed-decimal text of them. Every
// price, quantity, rate and total the program stores, computes, sends or
// shows is rounded here, so a value written to a table, a file and a screen
// reads the same everywhere.
//
// Halves round away from zero on the decimal value the double stands for:
// 1.005 -> 1.01, 2.675 -> 2.68, 0.125 -> 0.13, -1.005 -> -1.01. A product
// such as 1.15 * 3 (3.4499999999999997 in binary) counts as the 3.45 it
// means and gives 3.5 with one decimal. Neither std::round(x * 100) / 100
// (1.005 -> 1.00) nor printf("%.2f") (0.125 -> 0.12) does this.
#pragma once

#include <string>

namespace orb {

// x rounded to `decimals` decimals (negative counts as 0), halves away from
// zero. NaN and infinity stay what they are; a result of zero has no minus
// sign; a value whose scaled form is 2^53 or more has no fraction left at that
// scale and is returned as is.
double round_decimals(double x, int decimals);

// x rounded as round_decimals does, as text: a "-" when the rounded value is
// below zero, the integer digits, and a "." with exactly `decimals` digits
// when decimals > 0 ("1234.50", "-0.13", "0.00" for -0.001). A value whose
// scaled form is 2^53 or more is written from its shortest decimal form
// (1.23456789012346 with 18 decimals gives 1.234567890123460000, not the
// binary's 1.234567890123460021). NaN and infinity give "".
std::string fixed_text(double x, int decimals);

// An amount of money as the program shows and writes it: fixed_text(x, 2).
std::string money_text(double x);

}  // namespace orb
