#include "formats/dbf_decode.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace orb::formats {
namespace {

int64_t le_int(const char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(p[i]);
    if (bytes < 8 && (v >> (bytes * 8 - 1)) & 1) v |= ~uint64_t{0} << (bytes * 8);
    return static_cast<int64_t>(v);
}

bool is_blank(char c) {
    return c == ' ' || c == '\0';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool all_digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

// One field's value, or a message saying what is wrong with it.
class field_decoder {
  public:
    field_decoder(const dbf_layout& l, memo_file* memo) : l_(l), memo_(memo) {}

    // Empty string on success.
    std::string decode(const dbf_slot& s, std::string_view raw, dbf_value& v) {
        switch (s.type) {
            case 'N':
            case 'F':
                return number(raw, v);
            case 'D':
                return date(raw, v);
            case 'T':
                return date_time_value(raw, v);
            case 'L':
                return logical(raw, v);
            case 'I':
                v = le_int(raw.data(), 4);
                return "";
            case 'Y':
                v = static_cast<double>(le_int(raw.data(), 8)) / 10000.0;
                return "";
            case 'B':
                if (s.width == 8) {
                    double d;
                    std::memcpy(&d, raw.data(), 8);
                    v = d;
                    return "";
                }
                return memo(raw, false, v);
            case 'M':
                return memo(raw, true, v);
            case 'G':
            case 'W':
            case 'P':
                return memo(raw, false, v);
            case 'Q':
                v = std::string(raw);
                return "";
            default:  // C, V and anything else: text
                v = orb::decode(trim_right(raw), l_.table.cp);
                return "";
        }
    }

  private:
    std::string number(std::string_view raw, dbf_value& v) {
        std::string_view t = trim(raw);
        if (t.empty()) {
            v = null_value{};
            return "";
        }
        std::string_view digits = t;
        if (digits.front() == '+') digits.remove_prefix(1);
        double d = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            return "liczba \"" + std::string(t) + "\" jest niepoprawna";
        }
        v = d;
        return "";
    }

    std::string date(std::string_view raw, dbf_value& v) {
        std::string_view t = trim(raw);
        if (t.empty() || t == "00000000") {
            v = null_value{};
            return "";
        }
        if (t.size() != 8 || !all_digits(t)) {
            return "data \"" + std::string(t) + "\" nie ma postaci RRRRMMDD";
        }
        auto num = [&](size_t at, size_t n) {
            int x = 0;
            for (size_t i = at; i < at + n; ++i) x = x * 10 + (t[i] - '0');
            return x;
        };
        date_time d{num(0, 4), num(4, 2), num(6, 2)};
        if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month)) {
            return "data \"" + std::string(t) + "\" nie istnieje";
        }
        v = d;
        return "";
    }

    std::string date_time_value(std::string_view raw, dbf_value& v) {
        if (trim(raw).empty()) {  // eight blanks or eight zero bytes
            v = null_value{};
            return "";
        }
        int64_t jd = le_int(raw.data(), 4), ms = le_int(raw.data() + 4, 4);
        if (jd <= 0 || ms < 0 || ms > 86'400'000) {
            return "data i czas (dzień " + std::to_string(jd) + ", " + std::to_string(ms) +
                   " ms) są niepoprawne";
        }
        int64_t secs = (ms + 500) / 1000;  // to the nearest second
        if (secs >= 86'400) {
            secs -= 86'400;
            ++jd;
        }
        date_time d = date_of_julian(jd);
        d.hour = static_cast<int>(secs / 3600);
        d.minute = static_cast<int>(secs / 60 % 60);
        d.second = static_cast<int>(secs % 60);
        v = d;
        return "";
    }

    std::string logical(std::string_view raw, dbf_value& v) {
        switch (raw[0]) {
            case 'T':
            case 't':
            case 'Y':
            case 'y':
                v = true;
                return "";
            case 'F':
            case 'f':
            case 'N':
            case 'n':
                v = false;
                return "";
            case ' ':
            case '?':
            case '\0':
                v = null_value{};
                return "";
            default:
                return "wartość logiczna \"" + std::string(raw.substr(0, 1)) +
                       "\" jest niepoprawna";
        }
    }

    std::string memo(std::string_view raw, bool text, dbf_value& v) {
        uint64_t block = 0;
        if (raw.size() == 4) {
            block = static_cast<uint32_t>(le_int(raw.data(), 4));
        } else {
            std::string_view t = trim(raw);
            if (!t.empty() && !all_digits(t)) {
                return "numer bloku memo \"" + std::string(t) + "\" jest niepoprawny";
            }
            for (char c : t) block = block * 10 + static_cast<uint64_t>(c - '0');
        }
        if (block == 0) {
            v = std::string();
            return "";
        }
        if (!memo_) return "brak pliku memo";
        auto got = memo_->read(block);
        if (!got) return got.message();
        v = text ? orb::decode(*got, l_.table.cp) : std::move(*got);
        return "";
    }

    const dbf_layout& l_;
    memo_file* memo_;
};

}  // namespace

date_time date_of_julian(int64_t jd) {
    int64_t l = jd + 68569;
    const int64_t n = 4 * l / 146097;
    l = l - (146097 * n + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    date_time d;
    d.day = static_cast<int>(l - 2447 * j / 80);
    l = j / 11;
    d.month = static_cast<int>(j + 2 - 12 * l);
    d.year = static_cast<int>(100 * (n - 49) + i + l);
    return d;
}

int64_t julian_of(int year, int month, int day) {
    const int64_t y = year, m = month, d = day;
    const int64_t a = (m - 14) / 12;
    return d - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - a * 12) / 12 -
           3 * ((y + 4900 + a) / 100) / 4;
}

status decode_record(const dbf_layout& layout, const char* rec, memo_file* memo, uint64_t recno,
                     dbf_record& out) {
    out.deleted = rec[0] == '*';
    out.values.resize(layout.slots.size());
    const char* body = rec + 1;
    const char* flags = layout.null_flags_offset >= 0 ? body + layout.null_flags_offset : nullptr;
    auto bit = [&](int b) {
        return b >= 0 && flags && (static_cast<unsigned char>(flags[b / 8]) >> (b % 8) & 1);
    };
    field_decoder dec(layout, memo);
    for (size_t i = 0; i < layout.slots.size(); ++i) {
        const dbf_slot& s = layout.slots[i];
        dbf_value& v = out.values[i];
        if (bit(s.null_bit)) {
            v = null_value{};
            continue;
        }
        std::string_view raw(body + s.offset, s.width);
        if (bit(s.length_bit)) {
            const unsigned len = static_cast<unsigned char>(raw.back());
            if (len >= s.width) {
                return status::failure("Uszkodzony plik tabeli " + layout.table.path + ": rekord " +
                                       std::to_string(recno + 1) + ", pole " +
                                       layout.table.fields[i].name + ": długość " +
                                       std::to_string(len) + " przekracza szerokość pola");
            }
            raw = raw.substr(0, len);
        }
        std::string what = dec.decode(s, raw, v);
        if (!what.empty()) {
            return status::failure("Uszkodzony plik tabeli " + layout.table.path + ": rekord " +
                                   std::to_string(recno + 1) + ", pole " +
                                   layout.table.fields[i].name + ": " + what);
        }
    }
    return status::success();
}

}  // namespace orb::formats
