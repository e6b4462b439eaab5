// Parsing of the dBase-format table header and its field descriptors, and the
// code-page byte.
#include <cstring>

#include "formats/dbf_layout.h"

namespace orb::formats {
namespace {

uint32_t le16(std::string_view b, size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
uint32_t le32(std::string_view b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

std::string damaged(const std::string& name, const std::string& what) {
    return "Uszkodzony plik tabeli " + name + ": " + what;
}

std::string hex_byte(unsigned char b) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// Header versions of the later format: their memo file is .fpt, their fields
// may carry flags and a null-flags field.
bool later_version(unsigned char v) {
    return v == 0x30 || v == 0x31 || v == 0x32 || v == 0xF5;
}

bool memo_type(char t, uint32_t width) {
    return t == 'M' || t == 'G' || t == 'W' || t == 'P' || (t == 'B' && width == 10);
}

// The width a type must have, 0 when any width (above 0) will do.
uint32_t fixed_width(char t) {
    switch (t) {
        case 'I':
        case 'L':
            return t == 'I' ? 4 : 1;
        case 'Y':
        case 'T':
        case 'D':
            return 8;
        default:
            return 0;
    }
}

}  // namespace

std::optional<codepage> codepage_of_language_driver(unsigned char id) {
    switch (id) {
        case 0xC8:  // Eastern European Windows
            return codepage::cp1250;
        case 0xC9:  // Russian Windows
            return codepage::cp1251;
        case 0x03:  // Windows ANSI
        case 0x57:  // ANSI, the writer's current page
        case 0x58:  // Western European Windows
        case 0x59:  // Spanish Windows
            return codepage::cp1252;
        case 0xCB:  // Greek Windows
            return codepage::cp1253;
        case 0xCA:  // Turkish Windows
            return codepage::cp1254;
        case 0x7D:  // Hebrew Windows
            return codepage::cp1255;
        case 0x7E:  // Arabic Windows
            return codepage::cp1256;
        case 0xCC:  // Baltic Windows
            return codepage::cp1257;
        case 0x50:  // Thai OEM
        case 0x7C:  // Thai Windows
            return codepage::cp874;
        case 0x64:  // Eastern European MS-DOS
        case 0x1F:  // Czech, PC852
        case 0x22:  // Hungarian, PC852
        case 0x23:  // Polish, PC852
        case 0x40:  // Romanian, PC852
        case 0x87:  // Slovenian, PC852
        case 0xD0:  // Polish, PC852 (a second driver id of the same page)
            return codepage::cp852;
        case 0x01:  // US MS-DOS
        case 0x09:  // Dutch OEM
        case 0x0B:  // Finnish OEM
        case 0x0D:  // French OEM
        case 0x0F:  // German OEM
        case 0x11:  // Italian OEM
        case 0x15:  // Swedish OEM
        case 0x18:  // Spanish OEM
        case 0x19:  // English OEM (Britain)
        case 0x1B:  // English OEM (US)
            return codepage::cp437;
        case 0x02:  // International MS-DOS
        case 0x0A:  // Dutch OEM (secondary)
        case 0x0E:  // French OEM (secondary)
        case 0x10:  // German OEM (secondary)
        case 0x12:  // Italian OEM (secondary)
        case 0x14:  // Spanish OEM (secondary)
        case 0x16:  // Swedish OEM (secondary)
        case 0x1A:  // English OEM (Britain, secondary)
        case 0x1D:  // French OEM (secondary)
        case 0x25:  // Portuguese OEM (secondary)
        case 0x37:  // English OEM (US, secondary)
            return codepage::cp850;
        case 0x26:  // Russian OEM
        case 0x65:  // Russian MS-DOS
            return codepage::cp866;
        case 0x69:  // Mazovia (Polish) MS-DOS
            return codepage::mazovia;
        default:  // 0 and every page we do not hold
            return std::nullopt;
    }
}

unsigned char language_driver_of(codepage cp) {
    switch (cp) {
        case codepage::utf8:
            return 0;
        case codepage::cp1250:
            return 0xC8;
        case codepage::cp852:
            return 0x64;
        case codepage::cp1251:
            return 0xC9;
        case codepage::cp1252:
            return 0x03;
        case codepage::cp1253:
            return 0xCB;
        case codepage::cp1254:
            return 0xCA;
        case codepage::cp1255:
            return 0x7D;
        case codepage::cp1256:
            return 0x7E;
        case codepage::cp1257:
            return 0xCC;
        case codepage::cp1258:
            return 0;  // no driver names it
        case codepage::cp874:
            return 0x7C;
        case codepage::cp437:
            return 0x01;
        case codepage::cp850:
            return 0x02;
        case codepage::cp866:
            return 0x65;
        case codepage::mazovia:
            return 0x69;
    }
    return 0;
}

result<uint32_t> dbf_header_length(const std::string& name, std::string_view prefix,
                                   uint64_t file_size) {
    if (prefix.size() < dbf_prefix_size) {
        return status::failure(damaged(name, "plik jest krótszy niż nagłówek tabeli (" +
                                                 std::to_string(prefix.size()) + " B)"));
    }
    unsigned char v = static_cast<unsigned char>(prefix[0]);
    if (v == 0x02) {
        return status::failure("Nieobsługiwany format tabeli " + name +
                               ": dBase II (pierwszy bajt 0x02)");
    }
    if ((v & 0x07) == 0x04) {
        return status::failure("Nieobsługiwany format tabeli " + name +
                               ": dBase 7 (pierwszy bajt " + hex_byte(v) + ")");
    }
    if ((v & 0x07) != 0x03 && !later_version(v)) {
        return status::failure(
            damaged(name, "to nie jest tabela dBase (pierwszy bajt " + hex_byte(v) + ")"));
    }
    uint32_t header_length = le16(prefix, 8);
    if (header_length < dbf_prefix_size + 1) {
        return status::failure(
            damaged(name, "długość nagłówka " + std::to_string(header_length) + " B jest za mała"));
    }
    if (header_length > file_size) {
        return status::failure(damaged(name, "nagłówek (" + std::to_string(header_length) +
                                                 " B) jest dłuższy niż plik (" +
                                                 std::to_string(file_size) + " B)"));
    }
    return header_length;
}

result<dbf_layout> parse_dbf_header(const std::string& name, std::string_view header,
                                    uint64_t file_size, std::optional<codepage> given) {
    auto hl = dbf_header_length(name, header, file_size);
    if (!hl) return hl.error();
    if (header.size() < *hl) {
        return status::failure(damaged(name, "nagłówek jest niepełny"));
    }
    dbf_layout out;
    dbf_table& t = out.table;
    t.path = name;
    t.version = static_cast<unsigned char>(header[0]);
    int y = static_cast<unsigned char>(header[1]), m = static_cast<unsigned char>(header[2]),
        d = static_cast<unsigned char>(header[3]);
    if (m >= 1 && m <= 12 && d >= 1 && d <= 31) t.last_update = date_time{1900 + y, m, d};
    t.language_driver = static_cast<unsigned char>(header[29]);
    if (given) {
        t.cp = *given;
        t.cp_origin = codepage_origin::given;
    } else if (auto named = codepage_of_language_driver(t.language_driver)) {
        t.cp = *named;
        t.cp_origin = codepage_origin::header;
    } else {
        t.cp = codepage::cp1250;
        t.cp_origin =
            t.language_driver == 0 ? codepage_origin::none_named : codepage_origin::unknown;
    }
    out.record_count = le32(header, 4);
    out.header_length = *hl;
    out.record_length = le16(header, 10);
    const bool later = later_version(t.version);

    // Field descriptors, 32 bytes each, up to the end mark 0x0D.
    uint32_t at = dbf_prefix_size;
    uint32_t offset = 0;
    bool has_memo = false, memo_width4 = false;
    for (;;) {
        if (at >= *hl) {
            return status::failure(damaged(name, "lista pól nie ma znaku końca (0x0D)"));
        }
        if (header[at] == '\r') break;
        if (at + 32 > *hl) {
            return status::failure(damaged(name, "lista pól nie ma znaku końca (0x0D)"));
        }
        std::string_view desc = header.substr(at, 32);
        const size_t number = out.slots.size() + (out.null_flags_offset >= 0 ? 2 : 1);
        size_t name_len = 0;
        while (name_len < 11 && desc[name_len] != '\0') ++name_len;
        dbf_field f;
        f.name = upper(decode(desc.substr(0, name_len), t.cp));
        f.type = desc[11];
        uint32_t width = static_cast<unsigned char>(desc[16]);
        f.decimals = static_cast<unsigned char>(desc[17]);
        const unsigned flags = static_cast<unsigned char>(desc[18]);
        if (!later && f.type == 'C' && f.decimals > 0) {
            // Text wider than 255: the decimals byte holds the high byte of the width.
            width += 256u * static_cast<uint32_t>(f.decimals);
            f.decimals = 0;
        }
        if (f.name.empty()) {
            return status::failure(
                damaged(name, "pole nr " + std::to_string(number) + " nie ma nazwy"));
        }
        if (width == 0) {
            return status::failure(damaged(name, "pole " + f.name + " ma szerokość 0"));
        }
        uint32_t need = fixed_width(f.type);
        if (f.type == 'B' && width != 8 && width != 10) need = 8;
        if (memo_type(f.type, width) && width != 4 && width != 10) need = 10;
        if (need && width != need) {
            return status::failure(damaged(name, "pole " + f.name + " typu " + f.type +
                                                     " ma szerokość " + std::to_string(width) +
                                                     " zamiast " + std::to_string(need)));
        }
        f.width = static_cast<int>(width);
        if (f.type == '0') {
            // The null-flags field: not listed, its bits are read with each record.
            out.null_flags_offset = static_cast<int32_t>(offset);
            out.null_flags_width = width;
        } else {
            dbf_slot s;
            s.offset = offset;
            s.width = width;
            s.type = f.type;
            f.nullable = later && (flags & 0x02) != 0;
            if (memo_type(f.type, width)) {
                has_memo = true;
                memo_width4 = memo_width4 || width == 4;
            }
            out.slots.push_back(s);
            t.fields.push_back(std::move(f));
        }
        offset += width;
        at += 32;
    }
    if (uint64_t{offset} + 1 > out.record_length) {
        return status::failure(
            damaged(name, "długość rekordu " + std::to_string(out.record_length) +
                              " B nie mieści pól (" + std::to_string(offset + 1) + " B)"));
    }
    // Null-flags bits in field order: a V / Q field first gets the bit that says its
    // length is in its last byte, then a nullable field gets its null bit.
    if (out.null_flags_offset >= 0) {
        int bit = 0;
        for (size_t i = 0; i < out.slots.size(); ++i) {
            auto& s = out.slots[i];
            if (s.type == 'V' || s.type == 'Q') s.length_bit = bit++;
            if (t.fields[i].nullable) s.null_bit = bit++;
        }
        if (static_cast<uint64_t>(bit) > uint64_t{out.null_flags_width} * 8) {
            return status::failure(damaged(
                name, "pole _NullFlags jest za krótkie dla " + std::to_string(bit) + " bitów"));
        }
    } else {
        for (auto& f : t.fields) f.nullable = false;
    }
    if (has_memo) out.memo = (later || memo_width4) ? memo_kind::fpt : memo_kind::dbt;

    const uint64_t need =
        uint64_t{out.header_length} + uint64_t{out.record_count} * uint64_t{out.record_length};
    if (need > file_size) {
        const uint64_t whole = (file_size - out.header_length) / out.record_length;
        return status::failure(damaged(
            name, "plik jest obcięty: nagłówek zapowiada " + std::to_string(out.record_count) +
                      " rekordów, w pliku jest " + std::to_string(whole) + " pełnych"));
    }
    return out;
}

}  // namespace orb::formats
