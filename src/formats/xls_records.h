// The record layer of the workbook reader: the records of a workbook stream
// (type, length, body) with the CONTINUE records that carry on a long one,
// and the texts inside them. Everything is read through bounds-checked
// cursors: a length that runs past its record or the stream is reported,
// never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/codepage.h"

namespace orb::formats::xls {

inline uint16_t rd16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}
inline uint32_t rd32(std::string_view b, size_t at) {
    return rd16(b, at) | (uint32_t(rd16(b, at + 2)) << 16);
}

inline constexpr uint16_t rec_continue = 0x003C;

struct record {
    uint16_t type = 0;
    std::string_view body;
    size_t offset = 0;  // of the record's header in the stream
};

// The records of a stream, in order, from a position.
class record_cursor {
  public:
    explicit record_cursor(std::string_view stream, size_t at = 0) : s_(stream), pos_(at) {}
    // The next record; false at the end of the stream, and also when a
    // record's header or body runs past it (then damaged() is true).
    bool next(record& r);
    // The bodies of the CONTINUE records right after the last one read,
    // which are consumed.
    void continues(std::vector<std::string_view>& out);
    bool damaged() const { return damaged_; }

  private:
    std::string_view s_;
    size_t pos_;
    bool damaged_ = false;
};

// Bytes of a record and its CONTINUE records, read as one sequence: fixed
// fields hop over a boundary unchanged, while the characters of a text
// split at one go on after an option byte that tells again whether they
// are one or two bytes each.
class piece_reader {
  public:
    explicit piece_reader(const std::vector<std::string_view>& pieces) : p_(pieces) {}
    bool u8(uint8_t& v);
    bool u16(uint16_t& v);
    bool u32(uint32_t& v);
    bool skip(size_t n);
    // count characters, one or two bytes each to begin with, as UTF-16 units
    // appended to out.
    bool chars(size_t count, bool wide, std::u16string& out);

  private:
    bool at_end_of_piece() const { return at_ >= p_[piece_].size(); }
    bool next_piece();

    const std::vector<std::string_view>& p_;
    size_t piece_ = 0;
    size_t at_ = 0;
};

// A text of the 97-2003 format at the reader (characters, option byte, then
// the characters; with_extras: also the counts of formatting runs and of
// the phonetic block, which are skipped), as UTF-8.
bool unicode_text(piece_reader& in, size_t count, bool with_extras, std::string& out);
// A text of the older formats: count bytes in the workbook's code page.
bool byte_text(piece_reader& in, size_t count, codepage cp, std::string& out);

void utf16_to_utf8(std::u16string_view units, std::string& out);

}  // namespace orb::formats::xls
