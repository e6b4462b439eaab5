// Writing dBase-format tables with fields C, N, D, L, T: dBase III layout
// (0x03), or the later one (0x30, with its 263-byte back-link area) when a T
// field needs it. Every value is checked against its field before anything is
// written, so a failure leaves the old file as it was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "common/atomic_file.h"
#include "common/rounding.h"
#include "formats/dbf.h"
#include "formats/dbf_decode.h"

namespace orb::formats {
namespace {

void put16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& s, size_t at, uint32_t v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
}

int days_in_month(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

bool valid_date(const date_time& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= days_in_month(d.year, d.month);
}

// A field as it will be written: its definition checked and normalised.
struct out_field {
    std::string name;
    char type;
    uint32_t width;
    int decimals;
};

class encoder {
  public:
    encoder(const std::string& name, codepage cp) : name_(name), cp_(cp) {}

    status check_fields(const std::vector<dbf_field>& fields, std::vector<out_field>& out) {
        std::set<std::string> seen;
        for (const auto& f : fields) {
            out_field o{upper(f.name), f.type, static_cast<uint32_t>(std::max(f.width, 0)),
                        f.decimals};
            if (o.name.empty() || o.name.size() > 10 || !(o.name[0] >= 'A' && o.name[0] <= 'Z')) {
                return fail("nazwa pola \"" + f.name +
                            "\" musi mieć od 1 do 10 znaków i zaczynać "
                            "się literą");
            }
            for (char c : o.name) {
                if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
                    return fail("nazwa pola \"" + f.name + "\" ma niedozwolony znak");
                }
            }
            if (!seen.insert(o.name).second) return fail("pole " + o.name + " powtarza się");
            switch (o.type) {
                case 'C':
                    if (o.width < 1 || o.width > 254 || o.decimals != 0) {
                        return fail("pole " + o.name +
                                    " typu C musi mieć szerokość 1..254 bez "
                                    "miejsc dziesiętnych");
                    }
                    break;
                case 'N':
                    if (o.width < 1 || o.width > 20 || o.decimals < 0 || o.decimals > 15 ||
                        (o.decimals > 0 && o.decimals + 2 > static_cast<int>(o.width))) {
                        return fail("pole " + o.name +
                                    " typu N ma złą szerokość lub liczbę miejsc "
                                    "dziesiętnych");
                    }
                    break;
                case 'D':
                case 'L':
                case 'T': {
                    const uint32_t w = o.type == 'L' ? 1 : 8;
                    if ((o.width != 0 && o.width != w) || o.decimals != 0) {
                        return fail("pole " + o.name + " typu " + o.type + " musi mieć szerokość " +
                                    std::to_string(w));
                    }
                    o.width = w;
                    break;
                }
                default:
                    return fail("pole " + o.name + ": typu " + std::string(1, o.type) +
                                " nie można zapisać");
            }
            out.push_back(std::move(o));
        }
        return status::success();
    }

    // Writes one value into its place (width bytes at dst, already blank).
    status put(const out_field& f, const dbf_value& v, char* dst, size_t recno) {
        std::string what = put_value(f, v, dst);
        if (what.empty()) return status::success();
        return fail("rekord " + std::to_string(recno + 1) + ", pole " + f.name + ": " + what);
    }

    status fail(const std::string& what) const {
        return status::failure("Nie można zapisać tabeli " + name_ + ": " + what);
    }

  private:
    std::string put_value(const out_field& f, const dbf_value& v, char* dst) {
        if (std::holds_alternative<null_value>(v)) {
            if (f.type == 'T') std::fill(dst, dst + 8, '\0');
            return "";
        }
        switch (f.type) {
            case 'C': {
                auto* s = std::get_if<std::string>(&v);
                if (!s) return "wartość nie jest tekstem";
                const std::string bytes = encode(*s, cp_);
                std::string_view b = bytes;
                while (b.size() > f.width && b.back() == ' ') b.remove_suffix(1);
                if (b.size() > f.width) {
                    return "tekst ma " + std::to_string(utf8_length(*s)) + " znaków, pole mieści " +
                           std::to_string(f.width);
                }
                std::copy(b.begin(), b.end(), dst);
                return "";
            }
            case 'N': {
                double d;
                if (auto* x = std::get_if<double>(&v)) {
                    d = *x;
                } else if (auto* i = std::get_if<int64_t>(&v)) {
                    d = static_cast<double>(*i);
                } else {
                    return "wartość nie jest liczbą";
                }
                if (!std::isfinite(d)) return "liczba nie jest skończona";
                // Rounded as the store rounds, so the file holds what the table held.
                const std::string s = fixed_text(d, f.decimals);
                if (s.size() > f.width) {
                    return "liczba " + s + " nie mieści się w polu szerokości " +
                           std::to_string(f.width);
                }
                std::copy(s.begin(), s.end(), dst + (f.width - s.size()));
                return "";
            }
            case 'D': {
                auto* t = std::get_if<date_time>(&v);
                if (!t) return "wartość nie jest datą";
                if (t->empty()) return "";
                if (!valid_date(*t)) return "data nie istnieje";
                char buf[40];  // room for any int, though valid_date keeps it to 8
                std::snprintf(buf, sizeof buf, "%04d%02d%02d", t->year, t->month, t->day);
                std::copy(buf, buf + 8, dst);
                return "";
            }
            case 'L': {
                auto* b = std::get_if<bool>(&v);
                if (!b) return "wartość nie jest logiczna";
                *dst = *b ? 'T' : 'F';
                return "";
            }
            default: {  // T
                auto* t = std::get_if<date_time>(&v);
                if (!t) return "wartość nie jest datą i czasem";
                std::string bin(8, '\0');
                if (!t->empty()) {
                    if (!valid_date(*t) || t->hour < 0 || t->hour > 23 || t->minute < 0 ||
                        t->minute > 59 || t->second < 0 || t->second > 59) {
                        return "data i czas nie istnieją";
                    }
                    put32(bin, 0, static_cast<uint32_t>(julian_of(t->year, t->month, t->day)));
                    put32(bin, 4,
                          static_cast<uint32_t>(((t->hour * 60 + t->minute) * 60 + t->second) *
                                                1000));
                }
                std::copy(bin.begin(), bin.end(), dst);
                return "";
            }
        }
    }

    const std::string& name_;
    codepage cp_;
};

}  // namespace

result<std::string> encode_dbf(const std::string& name, const std::vector<dbf_field>& fields,
                               const std::vector<dbf_record>& records, codepage cp,
                               const date_time& last_update) {
    encoder enc(name, cp);
    if (cp == codepage::utf8) return enc.fail("plik dBase nie może mieć strony kodowej UTF-8");
    std::vector<out_field> out;
    if (status s = enc.check_fields(fields, out); !s) return s;
    bool later = false;
    uint64_t record_length = 1;
    for (const auto& f : out) {
        later = later || f.type == 'T';
        record_length += f.width;
    }
    const uint64_t header_length = 32 + 32 * uint64_t{out.size()} + 1 + (later ? 263 : 0);
    if (header_length > 0xFFFF || record_length > 0xFFFF) return enc.fail("za dużo pól");
    if (records.size() > 0xFFFFFFFFu) return enc.fail("za dużo rekordów");

    std::string bytes(header_length, '\0');
    bytes[0] = static_cast<char>(later ? 0x30 : 0x03);
    if (!last_update.empty()) {
        bytes[1] = static_cast<char>(std::clamp(last_update.year - 1900, 0, 255));
        bytes[2] = static_cast<char>(last_update.month);
        bytes[3] = static_cast<char>(last_update.day);
    }
    put32(bytes, 4, static_cast<uint32_t>(records.size()));
    put16(bytes, 8, static_cast<uint32_t>(header_length));
    put16(bytes, 10, static_cast<uint32_t>(record_length));
    bytes[29] = static_cast<char>(language_driver_of(cp));
    uint32_t offset = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = 32 + 32 * i;
        std::copy(out[i].name.begin(), out[i].name.end(), bytes.begin() + static_cast<long>(at));
        bytes[at + 11] = out[i].type;
        if (later) put32(bytes, at + 12, offset);
        bytes[at + 16] = static_cast<char>(out[i].width);
        bytes[at + 17] = static_cast<char>(out[i].decimals);
        offset += out[i].width;
    }
    bytes[32 + 32 * out.size()] = '\r';

    bytes.reserve(header_length + record_length * records.size() + 1);
    std::string rec;
    for (size_t r = 0; r < records.size(); ++r) {
        const auto& values = records[r].values;
        if (values.size() != out.size()) {
            return enc.fail("rekord " + std::to_string(r + 1) + " ma " +
                            std::to_string(values.size()) + " wartości zamiast " +
                            std::to_string(out.size()));
        }
        rec.assign(record_length, ' ');
        rec[0] = records[r].deleted ? '*' : ' ';
        size_t at = 1;
        for (size_t i = 0; i < out.size(); ++i) {
            if (status s = enc.put(out[i], values[i], rec.data() + at, r); !s) return s;
            at += out[i].width;
        }
        bytes += rec;
    }
    bytes += '\x1A';
    return bytes;
}

status write_dbf(const std::string& path, const std::vector<dbf_field>& fields,
                 const std::vector<dbf_record>& records, codepage cp,
                 const date_time& last_update) {
    auto bytes = encode_dbf(path, fields, records, cp, last_update);
    if (!bytes) return bytes.error();
    return write_file_atomic(path, *bytes);
}

status write_dbf(const std::string& path, const std::vector<dbf_field>& fields,
                 const std::vector<dbf_record>& records, codepage cp) {
    return write_dbf(path, fields, records, cp, make_system_clock()->now());
}

}  // namespace orb::formats
