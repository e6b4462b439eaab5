// Helpers the price-list readers share: cutting lines and blocks into
// columns, reading numbers the way supplier files write them, and the
// Windows-1250 boundary. Positions count bytes of the file from 1; the files
// are single-byte, so a byte is a character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orb::pricelist {

// The lines of a text, for f in order (it returns false to stop): split at
// line feeds, a carriage return before the line feed dropped; an empty line,
// and the end-of-file mark (byte 26) of old editors at the end, give no line.
// No copy is made.
template <class F>
void for_each_line(std::string_view data, F&& f);
// The number of lines for_each_line gives.
size_t count_lines(std::string_view data);

// Columns from..to (1-based, inclusive) of a unit; the part past its end is
// missing, so a short unit gives a shorter (possibly empty) text.
std::string_view cols(std::string_view unit, size_t from, size_t to);
// The same without trailing blanks, decoded from Windows-1250 to UTF-8 (as
// the file holds it).
std::string text_cols(std::string_view unit, size_t from, size_t to);
// The same into out (replacing what it held), reusing its storage.
void text_cols_into(std::string& out, std::string_view unit, size_t from, size_t to);
// Bytes without trailing blanks.
std::string_view rtrim_view(std::string_view s);
// Bytes without blanks at either end.
std::string_view trim_view(std::string_view s);

// A number as supplier files write it: leading blanks skipped, an optional
// sign, digits and one decimal point; reading stops at the first other
// character; no digits read as 0.
double read_number(std::string_view s);
// Price with comma: the first comma, when there is one, is the decimal point.
double read_comma_number(std::string_view s);

bool is_blank(std::string_view s);
std::string trim(std::string_view s);  // blanks off both ends
std::string rtrim(std::string_view s);
// The last n characters of a UTF-8 text (all of it when shorter).
std::string right_chars(std::string_view s, size_t n);

template <class F>
void for_each_line(std::string_view data, F&& f) {
    size_t pos = 0;
    while (pos < data.size()) {
        size_t nl = data.find('\n', pos);
        size_t end = nl == std::string_view::npos ? data.size() : nl;
        std::string_view line = data.substr(pos, end - pos);
        pos = nl == std::string_view::npos ? data.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (pos >= data.size() && !line.empty() && line.back() == '\x1a') line.remove_suffix(1);
        if (line.empty()) continue;
        if (!f(line)) return;
    }
}

}  // namespace orb::pricelist
