// Numbers as the dealer types them into a field and as a field shows them
// for editing: a decimal comma, a decimal point accepted as well, never a
// thousands separator. A comma is always the decimal separator, so "2,5" is
// two and a half and never twenty-five; a second separator makes the text
// invalid instead of being taken for grouping.
//
//   parse_decimal("2,5", 2)     -> 2.5      parse_decimal(" 2.5 ", 2) -> 2.5
//   parse_decimal(",5", 2)      -> 0.5      parse_decimal("3,", 2)    -> 3
//   parse_decimal("1.234,5", 2) -> nullopt  parse_decimal("2,555", 2) -> nullopt
//   decimal_edit_text(2.5, 2)   -> "2,50"   decimal_edit_text(1234.5, 2) -> "1234,50"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orb {

// How far a typed text is from a number: invalid (a character or a shape
// no number has), partial (on the way to one: "", "-", ",", "-,"), or
// complete.
enum class decimal_state { invalid, partial, complete };

// The state of a typed text with at most max_decimals digits after the
// separator (max_decimals < 0: any number of them). Blanks around the text
// are ignored; one leading "-" is allowed when negative_allowed.
decimal_state classify_decimal(std::string_view text, int max_decimals,
                               bool negative_allowed = false);

// The value of a complete text (classify_decimal), computed from its digits
// so "0,1" is the double nearest to 0.1; nullopt for any other text.
std::optional<double> parse_decimal(std::string_view text, int max_decimals,
                                    bool negative_allowed = false);

// The value rounded half away from zero to `decimals` decimals with a
// decimal comma and no grouping ("2,50", "-0,75", "12"); NaN or infinity
// gives "".
std::string decimal_edit_text(double value, int decimals);

}  // namespace orb
