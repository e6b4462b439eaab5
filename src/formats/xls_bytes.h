// Little-endian fields and records of the workbook record format, for the
// code that writes workbook streams (the writer, and the tests and
// benchmarks that build streams of their own).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace orb::formats::xls {

inline void put_u8(std::string& b, uint8_t v) {
    b.push_back(static_cast<char>(v));
}
inline void put_u16(std::string& b, uint16_t v) {
    put_u8(b, v & 0xFF);
    put_u8(b, v >> 8);
}
inline void put_u32(std::string& b, uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}
inline void put_f64(std::string& b, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put_u32(b, static_cast<uint32_t>(bits));
    put_u32(b, static_cast<uint32_t>(bits >> 32));
}
// A record: its type, the body's length, the body.
inline void put_record(std::string& out, uint16_t type, const std::string& body) {
    put_u16(out, type);
    put_u16(out, static_cast<uint16_t>(body.size()));
    out += body;
}

}  // namespace orb::formats::xls
