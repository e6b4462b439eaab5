// The data-file checksum of the supplier's text files. Such a file ends with
// a trailer line that states how many data lines it has and the sum of their
// byte values:
//
//   000001|ABC...            data lines: the first six characters read as a
//   000002|DEF...            non-zero number (the line number)
//   000002|C_SUM=1234        trailer: count (1-6), "|", "C_SUM=" (8-13),
//                            the sum in decimal digits from character 14
//
// Lines end in CR LF (a bare LF is read the same way; carriage returns are
// never part of a line). Only the first 250 bytes of a line count, and
// trailing blanks are not part of it. Lines that are not data lines (headers,
// empty lines) are ignored. For each data line other than a trailer, 1 is
// added to the count and every byte value (0..255) of the line to the sum.
// The last trailer gives the expectations; without one both are 0. The file
// passes when count and sum equal them, so a file without data lines and
// without a trailer passes. A trailer whose count is 000000 is no data line
// and so no trailer either.
//
// Mode "T": every line whose first six characters are not all blank is a
// data line (trailers included). Any other mode text is the normal mode.
//
// The check detects damage in transfer; it proves nothing about the origin.
#pragma once

#include <string>
#include <string_view>

namespace orb {

inline constexpr size_t c_sum_line_width = 250;

struct c_sum_report {
    long long lines = 0;        // data lines counted (trailers not included)
    long long sum = 0;          // the sum of their byte values
    bool has_trailer = false;   // a trailer line was found
    double expected_lines = 0;  // from the last trailer, 0 without one
    double expected_sum = 0;
    bool passes() const {
        return static_cast<double>(lines) == expected_lines &&
               static_cast<double>(sum) == expected_sum;
    }
};

// Counts and sums the bytes of a whole file's content.
c_sum_report c_sum_scan(std::string_view bytes, std::string_view mode = "");

// True when the bytes pass the check.
bool check_c_sum_buffer(std::string_view bytes, std::string_view mode = "");

// True when the file exists, can be read and passes. A missing or unreadable
// file, or a folder, fails.
bool check_c_sum(const std::string& file, std::string_view mode = "");

}  // namespace orb
