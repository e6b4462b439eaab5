// Small text helpers for numbers in file names and keys, codes and names.
// All are pure functions. Texts are UTF-8; the helpers only look at ASCII
// blanks, dots and digits, so multi-byte characters pass through untouched.
//
//   strzero(7, 2)            -> "07"
//   strzero(-5, 4)           -> "00-5"   (the sign stays where formatting put it)
//   strzero(3.14159, 8, 2)   -> "00003.14"
//   transzero(5, "999")      -> "  5"    transzero(0, "999") -> "   "
//   del_space("A B  C")      -> "ABC"
//   no_krop("Sp. z o.o. .")  -> "Sp. z o.o"
#pragma once

#include <string>
#include <string_view>

namespace orb {

// The number right-aligned in exactly `width` characters with `decimals`
// decimals (rounded half away from zero, decimal point "."), the leading
// blanks replaced by "0". Rounding is orb::round_decimals (common/rounding.h),
// so 2.675 with 2 decimals gives 2.68 as written, not 2.67.
// A value that rounds to zero has no minus sign. A value that does not fit
// in `width` (and NaN or infinity) gives `width` asterisks, so it can never
// pass for another number. width <= 0 gives ""; negative decimals count as 0.
std::string strzero(double value, int width, int decimals = 0);

// The number formatted by a picture: "9" and "#" are digit positions, the
// first "." is the decimal point, "," a thousands separator (shown only
// between digits), every other character is copied. Integer digits are
// right-aligned with leading zeros shown as blanks; the value is rounded
// half away from zero to the picture's decimal positions; a minus sign takes
// the digit position left of the first digit. A value equal to 0 gives as
// many blanks as the picture has characters. A value that does not fit (and
// NaN or infinity) gives one "*" per picture character.
std::string transzero(double value, std::string_view picture);

// The text without any blank (code 32); other characters, other white space
// included, stay in order.
std::string del_space(std::string_view text);

// While the text is longer than one character and ends in a blank or ".",
// drops the last character. "." stays "."; ". " gives "."; "" stays "".
std::string no_krop(std::string_view text);

// fixed_text (common/rounding.h) without its sign ("0.50"); sets negative when
// the rounded value is below zero. NaN and infinity give "". The shared core
// of strzero and transzero, which place the sign themselves.
std::string decimal_text(double value, int decimals, bool& negative);

}  // namespace orb
