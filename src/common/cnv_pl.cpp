#include "common/cnv_pl.h"

#include <array>

namespace orb {

namespace {

constexpr int letter_count = 18;

std::string_view code_string(char code, bool as_source) {
    switch (code) {
        case 'W':
            return s_win;
        case 'M':
            return s_maz;
        case 'L':
            return s_lat;
        default:
            return as_source ? s_lat : s_npl;
    }
}

// The i-th code of a code string ("ddd|" each).
unsigned char code_at(std::string_view codes, int i) {
    std::string_view d = codes.substr(static_cast<size_t>(i) * 4, 3);
    return static_cast<unsigned char>((d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0'));
}

}  // namespace

std::string cnv_pl(std::string_view text, char source, char target) {
    if (text.empty()) return "";
    const std::string_view from = code_string(source, true);
    const std::string_view to = code_string(target, false);

    // Byte -> byte table: identity, then each source letter mapped to the
    // target letter at the same place. The first place of a code wins, as a
    // search of the code string from its start would find it.
    std::array<unsigned char, 256> map{};
    std::array<bool, 256> seen{};
    for (int b = 0; b < 256; ++b) map[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
    for (int i = 0; i < letter_count; ++i) {
        unsigned char s = code_at(from, i);
        if (seen[s]) continue;
        seen[s] = true;
        map[s] = code_at(to, i);
    }

    std::string out(text);
    for (char& c : out) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace orb
