#include "formats/xls_records.h"

#include <algorithm>

namespace orb::formats::xls {

bool record_cursor::next(record& r) {
    if (pos_ >= s_.size()) return false;
    if (s_.size() - pos_ < 4) {
        damaged_ = true;
        return false;
    }
    const size_t len = rd16(s_, pos_ + 2);
    if (s_.size() - pos_ - 4 < len) {
        damaged_ = true;
        return false;
    }
    r.type = rd16(s_, pos_);
    r.body = s_.substr(pos_ + 4, len);
    r.offset = pos_;
    pos_ += 4 + len;
    return true;
}

void record_cursor::continues(std::vector<std::string_view>& out) {
    while (pos_ + 4 <= s_.size() && rd16(s_, pos_) == rec_continue) {
        const size_t len = rd16(s_, pos_ + 2);
        if (s_.size() - pos_ - 4 < len) return;  // left for next() to report
        out.push_back(s_.substr(pos_ + 4, len));
        pos_ += 4 + len;
    }
}

bool piece_reader::next_piece() {
    while (piece_ + 1 < p_.size()) {
        ++piece_;
        at_ = 0;
        if (!p_[piece_].empty()) return true;
    }
    return false;
}

bool piece_reader::u8(uint8_t& v) {
    if (at_end_of_piece() && !next_piece()) return false;
    v = static_cast<uint8_t>(p_[piece_][at_++]);
    return true;
}

bool piece_reader::u16(uint16_t& v) {
    uint8_t a = 0, b = 0;
    if (!u8(a) || !u8(b)) return false;
    v = static_cast<uint16_t>(a | (b << 8));
    return true;
}

bool piece_reader::u32(uint32_t& v) {
    uint16_t a = 0, b = 0;
    if (!u16(a) || !u16(b)) return false;
    v = a | (uint32_t(b) << 16);
    return true;
}

bool piece_reader::skip(size_t n) {
    while (n > 0) {
        if (at_end_of_piece() && !next_piece()) return false;
        const size_t take = std::min(n, p_[piece_].size() - at_);
        at_ += take;
        n -= take;
    }
    return true;
}

bool piece_reader::chars(size_t count, bool wide, std::u16string& out) {
    while (count > 0) {
        if (at_end_of_piece()) {
            // Split here: the next piece opens with the option byte again.
            if (!next_piece()) return false;
            wide = (static_cast<uint8_t>(p_[piece_][at_++]) & 1) != 0;
            continue;
        }
        const std::string_view piece = p_[piece_];
        const size_t avail = (piece.size() - at_) / (wide ? 2 : 1);
        if (avail == 0) {
            at_ = piece.size();  // half a character before the split: dropped
            continue;
        }
        const size_t take = std::min(count, avail);
        if (wide) {
            for (size_t i = 0; i < take; ++i)
                out.push_back(static_cast<char16_t>(rd16(piece, at_ + 2 * i)));
            at_ += 2 * take;
        } else {
            for (size_t i = 0; i < take; ++i) out.push_back(static_cast<uint8_t>(piece[at_ + i]));
            at_ += take;
        }
        count -= take;
    }
    return true;
}

void utf16_to_utf8(std::u16string_view u, std::string& out) {
    for (size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 &&
            u[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        utf8_append(out, c);
    }
}

bool unicode_text(piece_reader& in, size_t count, bool with_extras, std::string& out) {
    uint8_t flags = 0;
    if (!in.u8(flags)) return false;
    uint16_t runs = 0;
    uint32_t extra = 0;
    if (with_extras && (flags & 0x08) && !in.u16(runs)) return false;
    if (with_extras && (flags & 0x04) && !in.u32(extra)) return false;
    thread_local std::u16string units;
    units.clear();
    if (!in.chars(count, (flags & 1) != 0, units)) return false;
    out.clear();
    utf16_to_utf8(units, out);
    return in.skip(size_t(runs) * 4) && in.skip(extra);
}

bool byte_text(piece_reader& in, size_t count, codepage cp, std::string& out) {
    thread_local std::string bytes;
    bytes.clear();
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = 0;
        if (!in.u8(b)) return false;
        bytes.push_back(static_cast<char>(b));
    }
    decode_into(out, bytes, cp);
    return true;
}

}  // namespace orb::formats::xls
