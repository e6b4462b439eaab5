#include "common/text.h"

#include "common/codepage.h"
#include "common/rounding.h"

namespace orb {

std::string decimal_text(double value, int decimals, bool& negative) {
    std::string t = fixed_text(value, decimals);
    negative = !t.empty() && t[0] == '-';
    if (negative) t.erase(0, 1);
    return t;
}

std::string strzero(double value, int width, int decimals) {
    if (width <= 0) return "";
    bool negative = false;
    std::string text = decimal_text(value, decimals, negative);
    if (text.empty()) return std::string(static_cast<size_t>(width), '*');
    if (negative) text.insert(text.begin(), '-');
    if (text.size() > static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width), '*');
    // Right-aligned in the field, every leading blank becomes "0".
    return std::string(static_cast<size_t>(width) - text.size(), '0') + text;
}

std::string transzero(double value, std::string_view picture) {
    const size_t chars = utf8_length(picture);
    if (value == 0) return std::string(chars, ' ');
    const std::string overflow(chars, '*');

    size_t point = picture.find('.');
    std::string_view int_pic = picture.substr(0, point);
    std::string_view frac_pic =
        point == std::string_view::npos ? std::string_view{} : picture.substr(point + 1);
    auto is_digit_pos = [](char c) { return c == '9' || c == '#'; };
    int frac_positions = 0;
    for (char c : frac_pic)
        if (is_digit_pos(c)) ++frac_positions;

    bool negative = false;
    std::string text = decimal_text(value, frac_positions, negative);
    if (text.empty()) return overflow;
    size_t dot = text.find('.');
    std::string int_digits = text.substr(0, dot);
    std::string frac_digits = dot == std::string::npos ? "" : text.substr(dot + 1);
    bool has_int_positions = false;
    for (char c : int_pic)
        if (is_digit_pos(c)) has_int_positions = true;
    if (int_digits == "0" && !has_int_positions) int_digits.clear();  // ".99" shows ".50"

    std::string out(picture);
    // Integer part, right to left.
    size_t left = int_digits.size();  // digits still to place
    bool sign_placed = !negative;
    for (size_t i = int_pic.size(); i-- > 0;) {
        char p = int_pic[i];
        if (is_digit_pos(p)) {
            if (left > 0) {
                out[i] = int_digits[--left];
            } else if (!sign_placed) {
                out[i] = '-';
                sign_placed = true;
            } else {
                out[i] = ' ';
            }
        } else if (p == ',') {
            out[i] = left > 0 ? ',' : ' ';
        }
    }
    if (left > 0 || !sign_placed) return overflow;
    // Fraction part, left to right.
    size_t next = 0;
    for (size_t i = 0; i < frac_pic.size(); ++i)
        if (is_digit_pos(frac_pic[i])) out[point + 1 + i] = frac_digits[next++];
    return out;
}

std::string del_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string no_krop(std::string_view text) {
    // Blanks and dots are single bytes that never occur inside a multi-byte
    // UTF-8 character, so counting bytes here gives the same result as
    // counting characters.
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '.')) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace orb
