// Workbook streams put together record by record for the reader's tests:
// the cases other programs' files do not show on demand (a text split by a
// CONTINUE record at a chosen byte, every number encoding, damage).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/compound_file.h"
#include "formats/xls_bytes.h"

namespace orb::formats::test_biff {

using xls::put_f64;
using xls::put_u16;
using xls::put_u32;
using xls::put_u8;

inline std::string rec(uint16_t type, const std::string& body) {
    std::string out;
    xls::put_record(out, type, body);
    return out;
}

inline std::string cell(uint16_t row, uint16_t col) {
    std::string b;
    put_u16(b, row);
    put_u16(b, col);
    put_u16(b, 15);
    return b;
}

inline std::string bof(uint16_t version, uint16_t kind) {
    std::string b;
    put_u16(b, version);  // 0x0600 or 0x0500
    put_u16(b, kind);     // 0x0005 globals, 0x0010 worksheet, 0x0020 chart
    put_u16(b, 0x0DBB);
    put_u16(b, 0x07CC);
    if (version == 0x0600) {
        put_u32(b, 0);
        put_u32(b, 6);
    }
    return rec(0x0809, b);
}

inline std::string number(uint16_t row, uint16_t col, double v) {
    std::string b = cell(row, col);
    put_f64(b, v);
    return rec(0x0203, b);
}

inline std::string rk(uint16_t row, uint16_t col, uint32_t v) {
    std::string b = cell(row, col);
    put_u32(b, v);
    return rec(0x027E, b);
}

inline std::string labelsst(uint16_t row, uint16_t col, uint32_t index) {
    std::string b = cell(row, col);
    put_u32(b, index);
    return rec(0x00FD, b);
}

// A 97-2003 LABEL with a compressed (one byte a character) text.
inline std::string label8(uint16_t row, uint16_t col, const std::string& latin1) {
    std::string b = cell(row, col);
    put_u16(b, static_cast<uint16_t>(latin1.size()));
    put_u8(b, 0);
    return rec(0x0204, b + latin1);
}

// A 5.0/95 LABEL: bytes in the workbook's code page.
inline std::string label5(uint16_t row, uint16_t col, const std::string& bytes) {
    std::string b = cell(row, col);
    put_u16(b, static_cast<uint16_t>(bytes.size()));
    return rec(0x0204, b + bytes);
}

// A formula cell whose cached result is the 8 bytes given.
inline std::string formula(uint16_t row, uint16_t col, const std::string& result8) {
    std::string b = cell(row, col) + result8;
    put_u16(b, 0);
    put_u32(b, 0);
    put_u16(b, 3);
    b += std::string("\x1E\x01\x00", 3);  // =1
    return rec(0x0006, b);
}

inline std::string special_result(uint8_t kind, uint8_t value) {
    std::string r;
    put_u8(r, kind);
    put_u8(r, 0);
    put_u8(r, value);
    put_u8(r, 0);
    put_u16(r, 0);
    put_u16(r, 0xFFFF);
    return r;
}

// Globals (with the records given, e.g. CODEPAGE, SST) and one worksheet of
// the cells given, as a workbook stream.
inline std::string workbook(uint16_t version, const std::string& globals_records,
                            const std::string& sheet_records) {
    std::string name = "Arkusz1";
    std::string bs;
    put_u32(bs, 0);  // the sheet's position, filled in below
    put_u8(bs, 0);
    put_u8(bs, 0);
    put_u8(bs, static_cast<uint8_t>(name.size()));
    if (version == 0x0600) put_u8(bs, 0);
    bs += name;
    std::string g = bof(version, 0x0005) + globals_records;
    const size_t bs_at = g.size() + 4;
    g += rec(0x0085, bs) + rec(0x000A, "");
    const uint32_t sheet_at = static_cast<uint32_t>(g.size());
    for (int i = 0; i < 4; ++i) g[bs_at + i] = static_cast<char>((sheet_at >> (8 * i)) & 0xFF);
    return g + bof(version, 0x0010) + sheet_records + rec(0x000A, "");
}

inline std::string container(const std::string& stream, const std::string& name = "Workbook") {
    return *compound_file_bytes(name, stream);
}

}  // namespace orb::formats::test_biff
