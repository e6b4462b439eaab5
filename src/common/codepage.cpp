#include "common/codepage.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "common/codepage_dos.h"
#include "common/codepage_windows.h"

namespace orb {
namespace {

// Unicode code points of bytes 0x80..0xFF; 0 marks a byte the code page
// leaves undefined.
constexpr std::array<char16_t, 128> cp1250_high = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

constexpr std::array<char16_t, 128> cp852_high = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151,
    0x00EE, 0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x0104, 0x0105, 0x017D, 0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557,
    0x255D, 0x017B, 0x017C, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB,
    0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161, 0x0154, 0x00DA, 0x0155, 0x0170,
    0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

const std::array<char16_t, 128>& high_table(codepage cp) {
    if (cp == codepage::cp852) return cp852_high;
    if (const auto* t = detail::windows_high_table(cp)) return *t;
    if (const auto* t = detail::dos_high_table(cp)) return *t;
    return cp1250_high;
}

using reverse_map = std::unordered_map<char32_t, unsigned char>;

constexpr size_t page_count = static_cast<size_t>(codepage::mazovia) + 1;

const reverse_map& reverse_table(codepage cp) {
    static const std::array<reverse_map, page_count> maps = [] {
        std::array<reverse_map, page_count> all;
        for (size_t p = 1; p < page_count; ++p) {
            const auto& high = high_table(static_cast<codepage>(p));
            for (int i = 0; i < 128; ++i)
                if (high[i]) all[p].emplace(high[i], static_cast<unsigned char>(0x80 + i));
        }
        return all;
    }();
    return maps[static_cast<size_t>(cp) < page_count ? static_cast<size_t>(cp) : 1];
}

}  // namespace

char32_t utf8_next(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    const bool overlong =
        (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

namespace {

// Bytes before the first one of 0x80 or above; ASCII is the same in every
// code page, so that part is copied as it is. Eight bytes at a time.
size_t ascii_prefix(std::string_view bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

void append_decoded(std::string& out, std::string_view bytes, codepage cp) {
    const size_t plain = ascii_prefix(bytes);
    out.append(bytes.data(), plain);
    if (plain == bytes.size()) return;
    // Mostly ASCII with a letter here and there: room for a few two- and
    // three-byte letters, and the ASCII runs between them copied whole.
    out.reserve(out.size() + (bytes.size() - plain) + (bytes.size() - plain) / 8);
    const auto& high = high_table(cp);
    size_t i = plain;
    while (i < bytes.size()) {
        size_t j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80) ++j;
        out.append(bytes.data() + i, j - i);
        if (j == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[j]);
        const char16_t u = high[b - 0x80];
        utf8_append(out, u ? u : b);
        i = j + 1;
    }
}

}  // namespace

std::optional<codepage> codepage_of_number(int number) {
    switch (number) {
        case 1250:
            return codepage::cp1250;
        case 1251:
            return codepage::cp1251;
        case 1252:
            return codepage::cp1252;
        case 1253:
            return codepage::cp1253;
        case 1254:
            return codepage::cp1254;
        case 1255:
            return codepage::cp1255;
        case 1256:
            return codepage::cp1256;
        case 1257:
            return codepage::cp1257;
        case 1258:
            return codepage::cp1258;
        case 874:
            return codepage::cp874;
        case 852:
            return codepage::cp852;
        default:
            return std::nullopt;
    }
}

std::string codepage_name(codepage cp) {
    switch (cp) {
        case codepage::utf8:
            return "UTF-8";
        case codepage::cp1250:
            return "Windows-1250";
        case codepage::cp852:
            return "CP852";
        case codepage::cp1251:
            return "Windows-1251";
        case codepage::cp1252:
            return "Windows-1252";
        case codepage::cp1253:
            return "Windows-1253";
        case codepage::cp1254:
            return "Windows-1254";
        case codepage::cp1255:
            return "Windows-1255";
        case codepage::cp1256:
            return "Windows-1256";
        case codepage::cp1257:
            return "Windows-1257";
        case codepage::cp1258:
            return "Windows-1258";
        case codepage::cp874:
            return "Windows-874";
        case codepage::cp437:
            return "CP437";
        case codepage::cp850:
            return "CP850";
        case codepage::cp866:
            return "CP866";
        case codepage::mazovia:
            return "Mazovia";
    }
    return "?";
}

std::optional<codepage> codepage_of_name(std::string_view name) {
    std::string n;
    for (char c : name) n.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (n == "utf-8" || n == "utf8") return codepage::utf8;
    if (n == "mazovia") return codepage::mazovia;
    std::string_view digits = n;
    for (std::string_view prefix : {"windows-", "cp"})
        if (digits.starts_with(prefix)) {
            digits.remove_prefix(prefix.size());
            break;
        }
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int number = std::stoi(std::string(digits));
    switch (number) {
        case 437:
            return codepage::cp437;
        case 850:
            return codepage::cp850;
        case 866:
            return codepage::cp866;
        default:
            return codepage_of_number(number);
    }
}

std::string decode(std::string_view bytes, codepage cp) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    decode_into(out, bytes, cp);
    return out;
}

void decode_into(std::string& out, std::string_view bytes, codepage cp) {
    out.clear();
    if (cp == codepage::utf8) {
        out.assign(bytes);
        return;
    }
    append_decoded(out, bytes, cp);
}

std::string encode(std::string_view utf8, codepage cp) {
    if (cp == codepage::utf8) return std::string(utf8);
    const auto& rev = reverse_table(cp);
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = utf8_next(utf8, pos);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        auto it = rev.find(c);
        if (it != rev.end()) {
            out.push_back(static_cast<char>(it->second));
        } else if (c >= 0x80 && c < 0x100 && high_table(cp)[c - 0x80] == 0) {
            out.push_back(static_cast<char>(c));  // the undefined bytes read back as themselves
        } else {
            out.push_back('?');
        }
    }
    return out;
}

size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) utf8_next(s, pos);
    return n;
}

std::string utf8_substr(std::string_view s, size_t from, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < from && pos < s.size(); ++i) utf8_next(s, pos);
    const size_t start = pos;
    for (size_t i = 0; i < n && pos < s.size(); ++i) utf8_next(s, pos);
    return std::string(s.substr(start, pos - start));
}

std::string utf8_left(std::string_view s, size_t n) {
    return utf8_substr(s, 0, n);
}

std::string utf8_pad(std::string_view s, size_t n) {
    std::string out = utf8_left(s, n);
    const size_t len = utf8_length(out);
    if (len < n) out.append(n - len, ' ');
    return out;
}

char32_t upper_char(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1: à..þ except ÷
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs, upper case at the even code point, except the
    // run 0x139..0x148 and 0x179..0x17E where the upper case is odd.
    if (c == 0x131) return 'I';
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
}

char32_t lower_char(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}

namespace {
template <class F>
std::string map_chars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        const auto b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(f(b)));
            ++pos;
        } else {
            utf8_append(out, f(utf8_next(s, pos)));
        }
    }
    return out;
}
}  // namespace

std::string upper(std::string_view s) {
    return map_chars(s, upper_char);
}
std::string lower(std::string_view s) {
    return map_chars(s, lower_char);
}

}  // namespace orb
